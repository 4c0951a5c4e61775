#pragma once

// The macro editor's key window: a small modal window whose capture field takes one key
// (its name shows in the field) and hands it back when the user confirms with OK. Closing
// it, or confirming before any key was pressed, chooses nothing.

#include <QDialog>
#include <optional>

#include "lang/LanguageFile.h"
#include "pages/KeyCapture.h"

namespace quillora::ui {

class KeyCaptureEdit;

class KeyWindow : public QDialog {
    Q_OBJECT

  public:
    KeyWindow(const InterfaceTexts& texts, QWidget* parent = nullptr);

    // The last key pressed while the field had the focus.
    const std::optional<KeyEvent>& Chosen() const { return chosen_; }
    KeyCaptureEdit* CaptureField() const { return edit_; }

    // Runs the window modally: the key confirmed with OK, or nothing.
    static std::optional<KeyEvent> ChooseKey(const InterfaceTexts& texts, QWidget* parent);

  private:
    KeyCaptureEdit* edit_ = nullptr;
    std::optional<KeyEvent> chosen_;
};

}  // namespace quillora::ui
