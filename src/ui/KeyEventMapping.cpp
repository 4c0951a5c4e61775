/*
 * Turns a Qt key event into a keyboard report that carries a Windows virtual-key code. KeyInputOf
 * copies the event's fields. WindowsVirtualKey then picks a code, trying in turn sided modifiers,
 * letters, digits, function keys, the key tables and finally the key's scan code. KeyReportOf
 * drops repeated presses and keys with no code, and sets the extended flag. ParseKeyEvent hands
 * the report to the caller's ModifierWord, which keeps state between events.
 */
#include "ui/KeyEventMapping.h"

namespace quillora::ui {
namespace {

// Windows virtual-key codes used below.
constexpr int kVkShift = 16, kVkControl = 17, kVkMenu = 18;
constexpr int kVkLeftShift = 160, kVkRightShift = 161;
constexpr int kVkLeftControl = 162, kVkRightControl = 163;
constexpr int kVkLeftMenu = 164, kVkRightMenu = 165;
constexpr int kVkLeftWin = 91, kVkRightWin = 92;
constexpr int kVkReturn = 13;
// WindowsVirtualKey returns this code for the yen key, and KeyReportOf then sets kYenScanCode on
// the report.
constexpr int kVkYenKey = 255;
constexpr int kYenScanCode = 125;

// A Qt key and the code it maps to. None of the tables uses 0 as a code, because Find returns 0
// for a key it does not find.
struct KeyCode {
    int qtKey;
    int virtualKey;
};

// Keys whose code does not depend on the keyboard's shift state. Symbols are those of
// a US layout; a shifted symbol gives the code of its key.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_SysReq, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_VolumeMute, 173},
    {Qt::Key_VolumeDown, 174},
    {Qt::Key_VolumeUp, 175},
    {Qt::Key_MediaNext, 176},
    {Qt::Key_MediaPrevious, 177},
    {Qt::Key_MediaStop, 178},
    {Qt::Key_MediaPlay, 179},
    {Qt::Key_MediaTogglePlayPause, 179},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Less, 0xBC},
    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Greater, 0xBE},
    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
};

// Keys that differ between the main block and the keypad.
constexpr KeyCode kMainBlockOnly[] = {
    {Qt::Key_Asterisk, '8'}, {Qt::Key_Plus, 0xBB},  {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},  {Qt::Key_Slash, 0xBF},
};
// Used in place of kMainBlockOnly when the event carries KeypadModifier; for example, keypad '*'
// gives 106 where main-block '*' gives '8'.
constexpr KeyCode kKeypadOnly[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

// A linear scan in which the first match wins.
int Find(const KeyCode* begin, const KeyCode* end, int key) {
    for (const KeyCode* entry = begin; entry != end; ++entry) {
        if (entry->qtKey == key)
            return entry->virtualKey;
    }
    return 0;
}

// X11 keysyms and evdev keycodes (+ 8) of the sided modifier keys.
struct SidedKey {
    std::uint32_t keysym;
    std::uint32_t scanCode;
    int virtualKey;
};
constexpr SidedKey kSidedKeys[] = {
    {0xFFE1, 50, kVkLeftShift},   {0xFFE2, 62, kVkRightShift},
    {0xFFE3, 37, kVkLeftControl}, {0xFFE4, 105, kVkRightControl},
    {0xFFE9, 64, kVkLeftMenu},    {0xFFEA, 108, kVkRightMenu},
    {0xFFEB, 133, kVkLeftWin},    {0xFFEC, 134, kVkRightWin},
    {0xFE03, 108, kVkRightMenu},  // ISO_Level3_Shift (AltGr)
};

// The sided code of a modifier key, or `generic` when neither the keysym nor the scan
// code tells the side.
int SidedModifier(const QtKeyInput& input, int generic, int left, int right) {
    // Every keysym match is tried before any scan-code match. Only entries whose code is one of
    // the two sides asked for count, so a Shift event can never return a Control code.
    for (const SidedKey& sided : kSidedKeys) {
        if (input.nativeVirtualKey == sided.keysym &&
            (sided.virtualKey == left || sided.virtualKey == right)) {
            return sided.virtualKey;
        }
    }
    for (const SidedKey& sided : kSidedKeys) {
        if (input.nativeScanCode == sided.scanCode &&
            (sided.virtualKey == left || sided.virtualKey == right)) {
            return sided.virtualKey;
        }
    }
    return generic;
}

// Letters and digits by their evdev keycode + 8, for layouts whose keys Qt reports as
// other characters (Cyrillic, Greek…): the code is the key's place on a US layout.
int MainBlockByScanCode(std::uint32_t scanCode) {
    // Each row's keys have consecutive keycodes starting at kFirst; keycode 26, for example, is
    // row 1, offset 2, which is 'E'. The codes returned are uppercase ASCII, which are also the
    // virtual-key codes of letters and digits.
    static constexpr char kRows[][11] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr std::uint32_t kFirst[] = {10, 24, 38, 52};
    for (int row = 0; row < 4; ++row) {
        const std::uint32_t length = std::char_traits<char>::length(kRows[row]);
        if (scanCode >= kFirst[row] && scanCode < kFirst[row] + length)
            return kRows[row][scanCode - kFirst[row]];
    }
    return 0;
}

bool OnKeypad(const QtKeyInput& input) {
    return input.modifiers.testFlag(Qt::KeypadModifier);
}

}  // namespace

QtKeyInput KeyInputOf(const QKeyEvent& event) {
    QtKeyInput input;
    input.key = event.key();
    input.nativeScanCode = event.nativeScanCode();
    input.nativeVirtualKey = event.nativeVirtualKey();
    input.modifiers = event.modifiers();
    input.released = event.type() == QEvent::KeyRelease;
    input.autoRepeat = event.isAutoRepeat();
    return input;
}

int WindowsVirtualKey(const QtKeyInput& input) {
    const int key = input.key;
    switch (key) {
        case Qt::Key_Shift:
            return SidedModifier(input, kVkShift, kVkLeftShift, kVkRightShift);
        case Qt::Key_Control:
            return SidedModifier(input, kVkControl, kVkLeftControl, kVkRightControl);
        case Qt::Key_Alt:
            return SidedModifier(input, kVkMenu, kVkLeftMenu, kVkRightMenu);
        case Qt::Key_AltGr:
            return kVkRightMenu;
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            // When the side cannot be read, Meta and Super_L fall back to the left code and
            // Super_R to the right code.
            return SidedModifier(input, key == Qt::Key_Super_R ? kVkRightWin : kVkLeftWin,
                                 kVkLeftWin, kVkRightWin);
        case Qt::Key_yen:
            return kVkYenKey;
        default:
            break;
    }
    // Qt's values for A to Z and 0 to 9 equal their ASCII codes, and so also equal the virtual-key
    // codes.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return OnKeypad(input) ? 96 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    if (const int code = Find(std::begin(kKeys), std::end(kKeys), key))
        return code;
    const int sided = OnKeypad(input)
                          ? Find(std::begin(kKeypadOnly), std::end(kKeypadOnly), key)
                          : Find(std::begin(kMainBlockOnly), std::end(kMainBlockOnly), key);
    if (sided != 0)
        return sided;
    // The last resort, for keys that Qt reports as non-Latin characters; it returns 0 when the
    // keycode lies outside the four rows.
    return MainBlockByScanCode(input.nativeScanCode);
}

std::optional<KeyReport> KeyReportOf(const QtKeyInput& input) {
    // Repeated presses of a held key are dropped, but a repeat release still passes.
    if (input.autoRepeat && !input.released)
        return std::nullopt;
    const int code = WindowsVirtualKey(input);
    // A code of 0 means no mapping, and such a key gives no report.
    if (code == 0)
        return std::nullopt;
    KeyReport report;
    report.device = InputDevice::Keyboard;
    report.released = input.released;
    report.virtualKey = code;
    // The navigation block and the keypad's Enter carry the extended flag; the same
    // keys on the keypad (Num Lock off) do not, which gives them their keypad codes.
    const bool navigation = (code >= 33 && code <= 40) || code == 45 || code == 46;
    // Home (36) from the main block is extended. Keypad Enter (13 with KeypadModifier) is
    // extended, while the main Enter is not.
    report.extended = OnKeypad(input) ? code == kVkReturn : navigation;
    if (code == kVkYenKey)
        report.scanCode = kYenScanCode;
    return report;
}

std::optional<KeyEvent> ParseKeyEvent(const QKeyEvent& event, ModifierWord& word) {
    const std::optional<KeyReport> report = KeyReportOf(KeyInputOf(event));
    if (!report)
        return std::nullopt;
    // Parse may also return no event. The ModifierWord carries modifier state from call to call,
    // and KeyCaptureEdit resets it on focus-in.
    return word.Parse(*report);
}

}  // namespace quillora::ui
