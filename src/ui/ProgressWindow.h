#pragma once

// The download and firmware-upgrade progress windows: a small modal tool window (360 x
// 100, centred on the main window) with one text line, a bar from 0 to 100 and an
// optional note under it (the window grows to show it).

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
    // A line under the bar (hidden while empty).
    void SetNote(const QString& note);
    QString Note() const;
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
    QLabel* note_;
};

}  // namespace quillora::ui
