#pragma once

// The download and firmware-upgrade progress windows: a small modal tool window (360 x
// 100, centred on the main window) with one text line and a bar from 0 to 100.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace quillora::ui {

class ProgressWindow : public QDialog {
    Q_OBJECT

  public:
    // `title` names it among the transient windows ("UpdateProcessDlg", "UpgradeDlg").
    ProgressWindow(const QString& title, QWidget* mainWindow);

    void SetProgress(int percent, const QString& text);
    int Percent() const;
    QString Line() const;
    // Shows it modally without blocking the caller (the worker fills it).
    void Open();

  protected:
    // Escape does not close it: the worker does when its task ends.
    void reject() override {}

  private:
    QWidget* mainWindow_;
    QLabel* line_;
    QProgressBar* bar_;
};

}  // namespace quillora::ui
