// The macro editor's event list: the insert menu, the event editor, the move menu,
// deleting and clearing. Every change saves the whole list.

#include <algorithm>

#include "app/Decimal.h"
#include "exchange/MacroFile.h"
#include "pages/KeyNames.h"
#include "pages/MacroPage.h"

namespace quillora {
namespace {

// Edits the macro page's event list in place: each action checks EventsEditable, changes
// state_.events, keeps state_.selectedEvent and the editor panel in step, then calls SaveEvents.
// Insert rebuilds the insert menu first, so the menu's refusals apply before any rows are built.
// It then checks the stream-event limit before it touches the list. SelectEvent sets the selection
// and ShowEditor builds the panel from the selected row. The panel's type then decides which of
// EditEventValue, ChooseMouseButton and CaptureEventKey act. The button and key rewrites are
// handed the selected row's stamp, which all rows of one inserted press share.
constexpr int kTextInsertLeftClick = 415;
constexpr int kTextInsertMiddleClick = 416;
constexpr int kTextInsertRightClick = 417;
constexpr int kTextInsertKey = 397;
constexpr int kTextInsertDelay = 398;

constexpr int kTextMoveToTop = 400;
constexpr int kTextMoveUp = 401;
constexpr int kTextMoveDown = 402;
constexpr int kTextMoveToBottom = 403;

constexpr int kTextLeftClick = 106;
constexpr int kTextRightClick = 107;
constexpr int kTextMiddleClick = 108;
constexpr int kTextForward = 109;
constexpr int kTextBack = 110;

// The pause between the down and up rows of an inserted click or key.
constexpr int kInsertedPause = 10;

// Pairs an item's data in the mouse-button combo with the button bits a row stores; the data
// values are the ones MouseButtonItems lists.
struct MouseButtonChoice {
    int data;  // combo item data
    int bits;  // the rows' value
};
constexpr MouseButtonChoice kMouseButtons[] = {
    {1, kMouseLeft}, {3, kMouseRight}, {2, kMouseMiddle}, {5, kMouseForward}, {6, kMouseBackward},
};

// Gives 0 for data that no entry has, and ChooseMouseButton treats that 0 as nothing to do.
int MouseButtonBits(int data) {
    for (const MouseButtonChoice& choice : kMouseButtons) {
        if (choice.data == data)
            return choice.bits;
    }
    return 0;
}

// Gives 0 when the row's value equals no entry's bits exactly.
int MouseButtonData(int bits) {
    for (const MouseButtonChoice& choice : kMouseButtons) {
        if (choice.bits == bits)
            return choice.data;
    }
    return 0;
}

bool IsKeyRow(int type) {
    return type == kMacroKeyDown || type == kMacroKeyUp;
}

// The name a key row shows after its arrow; the code's own name when the text has none.
std::u16string KeyNameOf(const MacroRow& row) {
    // Text of three characters or fewer has no name after the arrow, so the name is taken from the
    // key code instead.
    constexpr size_t kArrowLength = 3;  // the arrow and two blanks
    if (row.text.size() > kArrowLength)
        return row.text.substr(kArrowLength);
    return KeyName(row.value);
}

// A down row, a short pause and the up row, all with one stamp.
std::vector<MacroRow> PressRows(MacroRow down, MacroRow up, int stamp) {
    // Gives three rows in order: down, a delay of kInsertedPause ms, then up.
    return {std::move(down), DelayRow(kInsertedPause, stamp), std::move(up)};
}

}  // namespace

// When the events are not editable, the menu comes back empty with no refusal. The size test is
// strict, so a list of exactly kMaxInsertRows rows still gets the menu.
MacroMenu MacroPage::OpenInsertMenu() const {
    MacroMenu menu;
    if (!EventsEditable())
        return menu;
    if (static_cast<int>(state_.events.size()) > kMaxInsertRows) {
        Refuse(menu.effects, kTextMacroCannotInsert, kTextMacroFull);
        return menu;
    }
    menu.items = {{kInsertLeftClick, kTextInsertLeftClick},
                  {kInsertMiddleClick, kTextInsertMiddleClick},
                  {kInsertRightClick, kTextInsertRightClick},
                  {kInsertKey, kTextInsertKey},
                  {kInsertDelay, kTextInsertDelay}};
    return menu;
}

MacroPageResult MacroPage::Insert(int command) {
    MacroMenu menu = OpenInsertMenu();
    // An empty item list means the events were not editable, and no rows are inserted.
    if (menu.effects.refused || menu.items.empty())
        return Result(std::move(menu.effects));

    const int stamp = FreshStamp(Stamp());
    std::vector<MacroRow> rows;
    switch (command) {
        case kInsertLeftClick:
        case kInsertMiddleClick:
        case kInsertRightClick: {
            // Only left and middle are tested by name; the one case left in this group is right.
            const int bits = command == kInsertLeftClick     ? kMouseLeft
                             : command == kInsertMiddleClick ? kMouseMiddle
                                                             : kMouseRight;
            rows = PressRows(ButtonRow(kMacroButtonDown, bits, stamp),
                             ButtonRow(kMacroButtonUp, bits, stamp), stamp);
            break;
        }
        case kInsertKey: {
            const std::optional<KeyEvent> key = context_.dialogs.ChooseKey();
            // A cancelled key window, a non-keyboard device or a key without a name inserts
            // nothing.
            if (!key || key->device != InputDevice::Keyboard || key->name.empty())
                return Result();
            rows = PressRows(KeyRow(kMacroKeyDown, key->code, key->name, stamp),
                             KeyRow(kMacroKeyUp, key->code, key->name, stamp), stamp);
            break;
        }
        case kInsertDelay:
            rows = {DelayRow(kInsertedPause, stamp)};
            break;
        default:
            return Result();
    }
    // The packet byte of the macro stream counts at most 15 frames.
    if (CountStreamEvents(state_.events) + CountStreamEvents(rows) > kMaxMacroStreamEvents) {
        // The refusal comes before the insert, so the list is left as it was.
        PageEffects effects;
        Refuse(effects, kTextMacroCannotInsert, kTextMacroFull);
        return Result(std::move(effects));
    }

    // For example, with row 4 selected, a three-row press goes into rows 4 to 6 and the selection
    // becomes 7. With no selection, the rows are appended.
    const bool hasSelection = state_.selectedEvent >= 0;
    const auto at =
        hasSelection ? state_.events.begin() + state_.selectedEvent : state_.events.end();
    state_.events.insert(at, rows.begin(), rows.end());
    // The selected row moves down with the rows put before it, so the editor still
    // shows the row it showed.
    if (hasSelection)
        state_.selectedEvent += static_cast<int>(rows.size());
    SaveEvents();
    return Result();
}

// Rows that are neither delay rows nor key rows are shown as mouse rows.
void MacroPage::ShowEditor() {
    MacroEventEditor editor;
    // With no selection, a default editor replaces the panel, which hides it.
    if (state_.selectedEvent < 0) {
        state_.editor = editor;
        return;
    }
    const MacroRow& row = state_.events[state_.selectedEvent];
    editor.shown = true;
    if (row.type == kMacroDelay) {
        editor.type = kEditorDelay;
        editor.valueShown = true;
        editor.value = IntToDecimal(row.value);
    } else if (IsKeyRow(row.type)) {
        editor.type = kEditorKey;
        editor.valueShown = true;
        editor.value = KeyNameOf(row);
        editor.valueHintText = kTextMacroPressKey;
    } else {
        editor.type = kEditorMouse;
        editor.mouseButtonShown = true;
        editor.mouseButton = MouseButtonData(row.value);
    }
    state_.editor = editor;
}

MacroPageResult MacroPage::SelectEvent(int index) {
    // An index of -1 is accepted: it clears the selection, and ShowEditor then hides the panel.
    if (!EventsEditable() || index < -1 || index >= static_cast<int>(state_.events.size()))
        return Result();
    state_.selectedEvent = index;
    ShowEditor();
    return Result();
}

// Only the panel changes here; the row itself changes once a value, button or key is given for the
// new type.
MacroPageResult MacroPage::ChooseEditorType(int type) {
    if (!EventsEditable() || !state_.editor.shown)
        return Result();
    MacroEventEditor& editor = state_.editor;
    editor.type = type;
    editor.valueShown = type == kEditorDelay || type == kEditorKey;
    editor.mouseButtonShown = type == kEditorMouse;
    editor.valueHintText = type == kEditorKey ? kTextMacroPressKey : 0;
    if (type == kEditorDelay)
        editor.value = IntToDecimal(kInsertedPause);
    return Result();
}

MacroPageResult MacroPage::EditEventValue(std::u16string_view text) {
    if (!EventsEditable() || state_.selectedEvent < 0 || state_.editor.type != kEditorDelay)
        return Result();
    // The typed value is clamped into the range kMinDelay to kMaxDelay, and the panel shows the
    // clamped value so that it matches the row.
    const int delay = std::clamp(DecimalToInt(text), kMinDelay, kMaxDelay);
    MacroRow& row = state_.events[state_.selectedEvent];
    // The row is replaced by a new delay row that keeps its stamp, so a key or button row becomes
    // a delay row once the type was switched to delay.
    row = DelayRow(delay, row.timeStamp);
    state_.editor.value = IntToDecimal(delay);
    SaveEvents();
    return Result();
}

MacroPageResult MacroPage::ChooseMouseButton(int data) {
    const int bits = MouseButtonBits(data);
    if (!EventsEditable() || state_.selectedEvent < 0 || state_.editor.type != kEditorMouse ||
        bits == 0)
        return Result();
    // The rewrite is given the selected row's stamp and the new bits.
    RewriteButtonRows(state_.events, state_.events[state_.selectedEvent].timeStamp, bits);
    state_.editor.mouseButton = data;
    SaveEvents();
    return Result();
}

MacroPageResult MacroPage::CaptureEventKey(const KeyEvent& key) {
    if (!EventsEditable() || state_.selectedEvent < 0 || state_.editor.type != kEditorKey ||
        key.device != InputDevice::Keyboard || key.name.empty())
        return Result();
    // The rewrite is given the selected row's stamp, the new key code and the new name.
    RewriteKeyRows(state_.events, state_.events[state_.selectedEvent].timeStamp, key.code,
                   key.name);
    state_.editor.value = key.name;
    SaveEvents();
    return Result();
}

std::vector<MenuItem> MacroPage::MoveMenu() {
    return {{kMoveToTop, kTextMoveToTop},
            {kMoveUp, kTextMoveUp},
            {kMoveDown, kTextMoveDown},
            {kMoveToBottom, kTextMoveToBottom}};
}

// The data values and their order match kMouseButtons, so MouseButtonBits and MouseButtonData
// translate these items.
std::vector<MenuItem> MacroPage::MouseButtonItems() {
    return {{1, kTextLeftClick},
            {3, kTextRightClick},
            {2, kTextMiddleClick},
            {5, kTextForward},
            {6, kTextBack}};
}

MacroPageResult MacroPage::Move(int command) {
    if (!EventsEditable())
        return Result();
    // Clearing is checked before the selection, so it works with nothing selected.
    if (command == kMoveClear)
        return ClearEvents();
    const int from = state_.selectedEvent;
    const int last = static_cast<int>(state_.events.size()) - 1;
    if (from < 0)
        return Result();
    // The target is kept within 0 and last. For example, Up from 0 stays at 0, and Down from 4 in
    // a list of five rows stays at 4. The list is still saved in those cases.
    int to = from;
    switch (command) {
        case kMoveToTop:
            to = 0;
            break;
        case kMoveUp:
            to = std::max(from - 1, 0);
            break;
        case kMoveDown:
            to = std::min(from + 1, last);
            break;
        case kMoveToBottom:
            to = last;
            break;
        default:
            return Result();
    }
    MoveRow(state_.events, from, to);
    // The selection follows the moved row.
    state_.selectedEvent = to;
    SaveEvents();
    return Result();
}

MacroPageResult MacroPage::DeleteEvent() {
    if (!EventsEditable() || state_.selectedEvent < 0)
        return Result();
    // Only the selected row is removed; other rows that share its stamp stay in the list.
    state_.events.erase(state_.events.begin() + state_.selectedEvent);
    state_.selectedEvent = -1;
    state_.editor = MacroEventEditor{};
    SaveEvents();
    return Result();
}

MacroPageResult MacroPage::ClearEvents() {
    if (!EventsEditable())
        return Result();
    state_.events.clear();
    state_.selectedEvent = -1;
    state_.editor = MacroEventEditor{};
    SaveEvents();
    return Result();
}

}  // namespace quillora
