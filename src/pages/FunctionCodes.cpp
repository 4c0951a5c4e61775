/*
 * Holds the constant tables behind the button page's function panel and the key list's text for
 * stored assignments. The row table links each category to its label, control kind and combo
 * items, and lookups by category scan it in panel order. The value-to-text tables go the other
 * way: from a stored macro_type and macro_value to a text number. RecordDescription falls back to
 * the macro's name, or to the stored macro_desc, when no text number applies.
 */
#include "pages/FunctionCodes.h"

#include <array>

#include "pages/DisplayNames.h"

namespace quillora {
namespace {

// The combo items in the order the rows list them (not in value order).
constexpr FunctionItem kMouseItems[] = {
    {kTextLeftClick, {}, 1}, {kTextRightClick, {}, 3}, {kTextMiddleClick, {}, 2},
    {kTextForward, {}, 5},   {kTextBack, {}, 6},       {kTextTripleFire, {}, 4},
    {kTextScrollUp, {}, 7},  {kTextScrollDown, {}, 8},
};

// Each item's data is the stored value, so the same numbers appear in kMediaTexts, where they map
// back to the same texts.
constexpr FunctionItem kMediaItems[] = {
    {kTextVolumeUp, {}, 6},    {kTextVolumeDown, {}, 7}, {kTextMute, {}, 8},
    {kTextMediaPlayer, {}, 1}, {kTextPlayPause, {}, 2},  {kTextPreviousTrack, {}, 4},
    {kTextNextTrack, {}, 5},   {kTextStop, {}, 3},
};

constexpr FunctionItem kShortcutItems[] = {
    {kTextBrightnessUp, {}, 1}, {kTextBrightnessDown, {}, 2}, {kTextCalculator, {}, 3},
    {kTextFileManager, {}, 4},  {kTextBrowserHome, {}, 5},    {kTextMail, {}, 6},
    {kTextShowDesktop, {}, 7},  {kTextSwitchWindows, {}, 8},  {kTextCopy, {}, 9},
    {kTextCut, {}, 11},         {kTextPaste, {}, 10},
};

// The DPI steps have text 0, so ItemCaption gives their fixed strings in every language.
constexpr FunctionItem kDpiItems[] = {
    {kTextDpiCycle, {}, 3},
    {0, u"DPI +", 1},
    {0, u"DPI -", 2},
};

constexpr FunctionItem kSpecialItems[] = {
    {kTextRateSwitch, {}, 1},
    {kTextSniperMode, {}, 2},
};

// The toggle rows carry no items at all; the macro row is a combo whose entries are not in this
// table.
constexpr FunctionRowDefinition kRows[] = {
    {kTextMouseRow, RowControl::Combo, kCategoryMouse, kMouseItems},
    {kTextMediaRow, RowControl::Combo, kCategoryMedia, kMediaItems},
    {kTextMacroRow, RowControl::Combo, kCategoryMacro, {}},
    {kTextShortcutRow, RowControl::Combo, kCategoryShortcut, kShortcutItems},
    {kTextDpiRow, RowControl::Combo, kCategoryDpi, kDpiItems},
    {kTextSpecialRow, RowControl::Combo, kCategorySpecial, kSpecialItems},
    {kTextKeyboardRow, RowControl::Toggle, kCategoryKeyboard, {}},
    {kTextFireRow, RowControl::Toggle, kCategoryFire, {}},
    {kTextDisableRow, RowControl::Toggle, kCategoryDisabled, {}},
};

struct ValueText {
    int value;
    int text;
};

// The stored values that show an interface text of their own. The special functions
// list values 3 to 6, which no row of this page assigns but other sources may store.
constexpr ValueText kMouseTexts[] = {
    {1, kTextLeftClick}, {2, kTextMiddleClick}, {3, kTextRightClick}, {4, kTextTripleFire},
    {5, kTextForward},   {6, kTextBack},        {7, kTextScrollUp},   {8, kTextScrollDown},
    {9, kTextTiltLeft},  {10, kTextTiltRight},
};
constexpr ValueText kMediaTexts[] = {
    {1, kTextMediaPlayer}, {2, kTextPlayPause}, {3, kTextStop},       {4, kTextPreviousTrack},
    {5, kTextNextTrack},   {6, kTextVolumeUp},  {7, kTextVolumeDown}, {8, kTextMute},
};
// Value 2 has no entry here, so a stored special function 2 shows the record's macro_desc instead
// of a text.
constexpr ValueText kSpecialTexts[] = {
    {1, kTextRateSwitch},         {3, kTextProfileSwitch}, {4, kTextLightingOnOff},
    {5, kTextLightingModeSwitch}, {6, kTextBatteryCheck},
};
constexpr ValueText kShortcutTexts[] = {
    {1, kTextBrightnessUp}, {2, kTextBrightnessDown}, {3, kTextCalculator},
    {4, kTextFileManager},  {5, kTextBrowserHome},    {6, kTextMail},
    {7, kTextShowDesktop},  {8, kTextSwitchWindows},  {9, kTextCopy},
    {10, kTextPaste},       {11, kTextCut},
};

// A linear search; 0 means no text, which callers take as a sign to show the record's own
// description.
int Lookup(std::span<const ValueText> table, int value) {
    for (const ValueText& entry : table) {
        if (entry.value == value)
            return entry.text;
    }
    return 0;
}

}  // namespace

std::span<const FunctionRowDefinition> FunctionRows() {
    return kRows;
}

// Uses FunctionRowIndex's search, so a category with no row gives nullptr instead of a pointer
// past the table.
const FunctionRowDefinition* FunctionRowOf(int category) {
    const int index = FunctionRowIndex(category);
    return index < 0 ? nullptr : &kRows[index];
}

int FunctionRowIndex(int category) {
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (kRows[i].category == category)
            return static_cast<int>(i);
    }
    return -1;
}

// A text number of 0 selects the fixed caption; with no text function, numbered captions come back
// empty.
std::u16string ItemCaption(const FunctionItem& item,
                           const std::function<std::u16string(int)>& text) {
    if (item.text == 0)
        return std::u16string(item.fixed);
    return text ? text(item.text) : std::u16string();
}

// Fire and disabled assignments show one text whatever their value. Keyboard, DPI, macro and
// unknown categories return 0.
int StoredDescriptionText(int type, int value) {
    switch (type) {
        case kCategoryMouse:
            return Lookup(kMouseTexts, value);
        case kCategoryMedia:
            return Lookup(kMediaTexts, value);
        case kCategorySpecial:
            return Lookup(kSpecialTexts, value);
        case kCategoryFire:
            return kTextRapidFire;
        case kCategoryShortcut:
            return Lookup(kShortcutTexts, value);
        case kCategoryDisabled:
            return kTextDisableRow;
        default:
            return 0;
    }
}

std::u16string RecordDescription(const KeyRecord& record,
                                 const std::function<std::u16string(int)>& text, int language) {
    // A non-zero text number wins over anything stored in the record, including its macro_desc.
    if (const int number = StoredDescriptionText(record.macro_type, record.macro_value)) {
        return text ? text(number) : std::u16string();
    }
    if (record.macro_type == kCategoryMacro) {
        // A macro keeps the name it was bound with; a default name made in another
        // language reads in the current one.
        return MacroDisplayName(record.macro_desc, text ? text(kTextMacroDefaultName) : u"",
                                language);
    }
    // Keyboard and DPI assignments, and values with no table entry, show macro_desc as stored.
    return record.macro_desc;
}

}  // namespace quillora
