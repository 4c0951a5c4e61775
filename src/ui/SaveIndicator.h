#pragma once

// The save indicator: a small tool window (500 x 200, centred on the main window) with
// the logo, text 630 and a running bar, shown whenever a change is being stored and sent.
// Each call starts it afresh; it hides 2 s after the last call. It does not wait for the
// worker: it only tells the user a change is being saved.

#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace quillora::ui {

class SkinImages;

inline constexpr int kSaveIndicatorMilliseconds = 2000;

class SaveIndicator : public QWidget {
    Q_OBJECT

  public:
    SaveIndicator(const SkinImages& skin, QWidget* mainWindow);

    void SetText(const QString& text);
    QString Text() const;
    // Shows it over the main window and restarts the 2 s until it hides.
    void ShowNow();

  private:
    QWidget* mainWindow_;
    QLabel* text_;
    QProgressBar* bar_;
    QTimer hideTimer_;
};

}  // namespace quillora::ui
