#include "ui/KeyCaptureEdit.h"

#include <QKeyEvent>

#include "ui/KeyEventMapping.h"

namespace quillora::ui {

KeyCaptureEdit::KeyCaptureEdit(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("keyCaptureEdit"));
    // The text is what the page writes; the user never types into it.
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool KeyCaptureEdit::event(QEvent* event) {
    // Every key, Tab and the shortcuts included, is captured rather than acted on.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const std::optional<KeyEvent> parsed = ParseKeyEvent(*key, word_)) {
            if (onKey)
                onKey(*parsed);
        }
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void KeyCaptureEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    word_.Reset();
    if (onCaptureStarted)
        onCaptureStarted();
}

void KeyCaptureEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (onCaptureStopped)
        onCaptureStopped();
}

}  // namespace quillora::ui
