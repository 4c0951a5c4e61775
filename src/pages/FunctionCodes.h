#pragma once

// The function codes a button can be given (a stored assignment's macro_type and
// macro_value), the rows of the button page's function panel that offer them, and the
// text the key list shows for a stored assignment.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "pages/DisplayNames.h"
#include "store/Records.h"

namespace quillora {

// The categories (macro_type).
enum FunctionCategory : int {
    kCategoryMouse = 1,
    kCategoryKeyboard = 2,
    kCategoryMedia = 3,
    kCategoryMacro = 4,
    kCategoryDpi = 5,
    kCategorySpecial = 6,
    kCategoryFire = 7,
    kCategoryShortcut = 8,
    kCategoryDisabled = 9,
};

// Row labels of the function panel.
inline constexpr int kTextMouseRow = 105;
inline constexpr int kTextMediaRow = 116;
inline constexpr int kTextMacroRow = 125;
inline constexpr int kTextShortcutRow = 126;
inline constexpr int kTextDpiRow = 140;
inline constexpr int kTextSpecialRow = 150;
inline constexpr int kTextKeyboardRow = 160;
inline constexpr int kTextFireRow = 182;
inline constexpr int kTextDisableRow = 139;
// The caption of the three toggle buttons.
inline constexpr int kTextToggleCaption = 11;

// Mouse functions.
inline constexpr int kTextLeftClick = 106;
inline constexpr int kTextRightClick = 107;
inline constexpr int kTextMiddleClick = 108;
inline constexpr int kTextForward = 109;
inline constexpr int kTextBack = 110;
inline constexpr int kTextScrollUp = 112;
inline constexpr int kTextScrollDown = 113;
inline constexpr int kTextTiltLeft = 114;
inline constexpr int kTextTiltRight = 115;
inline constexpr int kTextTripleFire = 180;

// Multimedia functions.
inline constexpr int kTextVolumeUp = 117;
inline constexpr int kTextVolumeDown = 118;
inline constexpr int kTextMute = 119;
inline constexpr int kTextMediaPlayer = 120;
inline constexpr int kTextPlayPause = 121;
inline constexpr int kTextPreviousTrack = 122;
inline constexpr int kTextNextTrack = 123;
inline constexpr int kTextStop = 124;

// System shortcuts.
inline constexpr int kTextBrightnessUp = 127;
inline constexpr int kTextBrightnessDown = 128;
inline constexpr int kTextCalculator = 129;
inline constexpr int kTextFileManager = 130;
inline constexpr int kTextBrowserHome = 131;
inline constexpr int kTextMail = 132;
inline constexpr int kTextShowDesktop = 133;
inline constexpr int kTextSwitchWindows = 134;
inline constexpr int kTextCopy = 31;
inline constexpr int kTextPaste = 32;
inline constexpr int kTextCut = 36;

// DPI and special functions.
inline constexpr int kTextDpiCycle = 142;
inline constexpr int kTextRateSwitch = 151;
inline constexpr int kTextProfileSwitch = 152;
inline constexpr int kTextLightingOnOff = 153;
inline constexpr int kTextLightingModeSwitch = 154;
inline constexpr int kTextBatteryCheck = 155;
inline constexpr int kTextSniperMode = 181;

// What the key list shows for a fire assignment.
inline constexpr int kTextRapidFire = 161;

// One item of a row's combo box: its caption (a text number, or a fixed text when
// `text` is 0) and the function value it assigns.
struct FunctionItem {
    int text = 0;
    std::u16string_view fixed;
    int data = 0;
};

enum class RowControl { Combo, Toggle };

// One row of the function panel. The macro row's items are the macros of the store,
// which the page fills in; its `items` here are empty.
struct FunctionRowDefinition {
    int labelText = 0;
    RowControl control = RowControl::Combo;
    int category = 0;
    std::span<const FunctionItem> items;
};

// The rows in panel order: mouse, multimedia, macro, shortcut, DPI, special, keyboard,
// fire, disable.
std::span<const FunctionRowDefinition> FunctionRows();

// The row that offers `category`, or nullptr.
const FunctionRowDefinition* FunctionRowOf(int category);
// Index of the row of `category` in FunctionRows(), or -1.
int FunctionRowIndex(int category);

// The caption of an item in the current language.
std::u16string ItemCaption(const FunctionItem& item,
                           const std::function<std::u16string(int)>& text);

// The text number the key list shows for a stored function, or 0 when the record's own
// macro_desc is shown instead.
int StoredDescriptionText(int type, int value);

// What the key list shows for a stored record: the text of the table above, else its
// macro_desc; a macro's name is shown with the default macro word of `language`.
std::u16string RecordDescription(const KeyRecord& record,
                                 const std::function<std::u16string(int)>& text, int language);

}  // namespace quillora
