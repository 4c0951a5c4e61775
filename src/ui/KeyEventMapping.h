#pragma once

// Qt key events in Windows terms. The key capture of the button page, the macro
// recorder and the key window of the macro editor all take reports with a Windows
// virtual-key code, scan code and extended flag (pages/KeyCapture.h); this turns the
// toolkit's key events into such reports. Left and right modifiers are told apart by
// the native key (an X11 keysym) or the native scan code (an evdev keycode + 8), and
// keys of the numeric keypad arrive without the extended flag, so the keypad codes
// follow as they do for a Windows keyboard.

#include <QKeyEvent>
#include <cstdint>
#include <optional>

#include "pages/KeyCapture.h"

namespace quillora::ui {

// What the mapping reads from a key event, so that it can be driven without one.
struct QtKeyInput {
    int key = 0;  // Qt::Key
    std::uint32_t nativeScanCode = 0;
    std::uint32_t nativeVirtualKey = 0;
    Qt::KeyboardModifiers modifiers;
    bool released = false;
    bool autoRepeat = false;
};

QtKeyInput KeyInputOf(const QKeyEvent& event);

// The Windows virtual-key code of a key; 0 when the key has none.
int WindowsVirtualKey(const QtKeyInput& input);

// The report the key event stands for; nothing for keys without a Windows code and for
// the repeated presses of a held key (one press is one event, as the recorder counts).
std::optional<KeyReport> KeyReportOf(const QtKeyInput& input);

// The key event of one Qt key event through `word` (which remembers the held
// modifiers); nothing when the key maps to no report.
std::optional<KeyEvent> ParseKeyEvent(const QKeyEvent& event, ModifierWord& word);

}  // namespace quillora::ui
