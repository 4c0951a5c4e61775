#pragma once

// An edit field that captures keys instead of taking text: while it has the focus every
// key press and release is turned into a key event (KeyEventMapping) and handed on;
// nothing is typed into it. Gaining and losing the focus start and stop the capture,
// as the button page's keyboard panel and the macro editor's key rows need.

#include <QLineEdit>
#include <functional>

#include "pages/KeyCapture.h"

namespace quillora::ui {

class KeyCaptureEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit KeyCaptureEdit(QWidget* parent = nullptr);

    std::function<void()> onCaptureStarted;
    std::function<void()> onCaptureStopped;
    std::function<void(const KeyEvent&)> onKey;

  protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    ModifierWord word_;
};

}  // namespace quillora::ui
