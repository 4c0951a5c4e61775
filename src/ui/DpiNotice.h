#pragma once

// The DPI notice: a small tool window (300 x 130) in the bottom-right corner of the work
// area with the DPI in large type, the caption "DPI" and a bar from 0 to 16000. It shows
// when the DPI changes (on the page or by the mouse's own button) and hides 2 s later.

#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace quillora::ui {

class SkinImages;

inline constexpr int kDpiNoticeMilliseconds = 2000;
inline constexpr int kDpiNoticeBarMaximum = 16000;

class DpiNotice : public QWidget {
    Q_OBJECT

  public:
    DpiNotice(const SkinImages& skin, QWidget* parent = nullptr);

    void SetCloseToolTip(const QString& text);
    // Sets the number and the bar, moves to the corner and hides 2 s later.
    void ShowValue(int dpi);
    int Value() const { return value_; }

  private:
    int value_ = 1600;
    QLabel* number_;
    QProgressBar* bar_;
    QToolButton* close_;
    QTimer hideTimer_;
};

}  // namespace quillora::ui
