#pragma once

// The macro editor page: the macro list, the header (delay and play modes), recording
// from the keyboard, the event list with its insert and move menus and the event
// editor, and the macro files. Every change is stored at once; a macro reaches the mouse
// only when a button is bound to it, so nothing here queues a device task.
//
// The window calls one action per widget event and redraws from the state it returns.
// Actions that a disabled control would send (anything but the record button while
// recording, event edits without a selected macro) change nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/Clock.h"
#include "pages/DisplayNames.h"
#include "pages/KeyCapture.h"
#include "pages/MacroEvents.h"
#include "pages/MacroRecorder.h"
#include "pages/PageContext.h"
#include "store/Records.h"

namespace quillora {

// Interface texts of the page.
inline constexpr int kTextMacroRecording = 355;
inline constexpr int kTextMacroRecord = 358;
inline constexpr int kTextMacroStopRecording = 359;
inline constexpr int kTextMacroCannotInsert = 368;
inline constexpr int kTextMacroPressKey = 385;
inline constexpr int kTextMacroFull = 386;
inline constexpr int kTextMacroSelectFirst = 387;

// Play modes of the header: play a number of times, and the two other modes of the
// play section (texts 365 and 366). The radios show them as 367, 365 and 366.
inline constexpr int kPlayCount = 0;
inline constexpr int kPlayWhileHeld = 1;
inline constexpr int kPlayToggle = 2;

// Commands of the macro list menu.
inline constexpr int kMacroMenuImport = 101;
inline constexpr int kMacroMenuExport = 102;
inline constexpr int kMacroMenuImportAll = 105;
inline constexpr int kMacroMenuExportAll = 106;

// Commands of the insert menu.
inline constexpr int kInsertLeftClick = 105;
inline constexpr int kInsertMiddleClick = 106;
inline constexpr int kInsertRightClick = 107;
inline constexpr int kInsertKey = 101;
inline constexpr int kInsertDelay = 103;

// Commands of the event list menu (the editor's up and down buttons send 101 and 102).
inline constexpr int kMoveToTop = 100;
inline constexpr int kMoveUp = 101;
inline constexpr int kMoveDown = 102;
inline constexpr int kMoveToBottom = 103;
inline constexpr int kMoveClear = 104;

// Items of the event editor's type combo.
inline constexpr int kEditorMouse = 1;
inline constexpr int kEditorKey = 2;
inline constexpr int kEditorDelay = 3;

// The longest list the insert button still adds to, and the bounds of the edits.
inline constexpr int kMaxInsertRows = 199;
inline constexpr int kMinDelay = 1;
inline constexpr int kMaxDelay = 10000;
inline constexpr int kMaxPlayTimes = 999;
inline constexpr int kMaxPlayTimesNewModels = 255;
// Models from this device type on count play times in one byte.
inline constexpr int kFirstByteCountDeviceType = 201;

struct MenuItem {
    int command = 0;
    int text = 0;
    bool operator==(const MenuItem&) const = default;
};

struct MacroListItem {
    int macroId = 0;
    std::u16string name;  // as the list shows it (default-name rule)
    MacroRecord header;   // as stored
};

struct MacroHeaderState {
    int delayType = kDelayRecorded;  // checks radio 361, 362 or 363
    std::u16string delayTime = u"10";
    bool delayTimeEnabled = false;
    int playType = kPlayCount;  // checks radio 367, 365 or 366
    std::u16string playTimes = u"1";
    bool playTimesEnabled = true;
};

struct MacroEventEditor {
    bool shown = false;
    int type = 0;  // kEditorMouse, kEditorKey or kEditorDelay
    bool valueShown = false;
    std::u16string value;   // the delay in ms, or the key's name
    int valueHintText = 0;  // shown while a key row has no name yet
    bool mouseButtonShown = false;
    int mouseButton = 0;  // mouse button combo data, 0 for none
};

struct MacroPageState {
    std::vector<MacroListItem> macros;
    int selectedMacro = -1;  // index into macros
    MacroHeaderState header;
    std::vector<MacroRow> events;
    int selectedEvent = -1;
    MacroEventEditor editor;
    // While recording the record button shows text 359 and the stop icon, and the tab
    // bar, profile button, macro list, new and delete buttons, event list and its
    // buttons, the radios, the edits and the event editor are disabled.
    bool recording = false;
    int recordButtonText = kTextMacroRecord;

    const MacroListItem* Selected() const {
        return selectedMacro >= 0 ? &macros[selectedMacro] : nullptr;
    }
};

struct MacroPageResult {
    PageEffects effects;
    MacroPageState state;
    // Buttons of the current profile whose key-list text changed (their key codes).
    std::vector<int> renamedButtons;
    // Macros an import or "new" created, in order; they were appended to the list.
    std::vector<int> newMacros;
    // Set by the file commands: false when the file could not be written, or read as a
    // macro file. Cancelled dialogs leave it unset.
    std::optional<bool> fileDone;
};

struct MacroMenu {
    PageEffects effects;  // refused: the menu does not open
    std::vector<MenuItem> items;
};

class MacroPage {
  public:
    // `language` is the current language id, for the default-name rule. Times come
    // from the engine clock unless `clock` is given.
    MacroPage(PageContext& context, int language);
    MacroPage(PageContext& context, int language, Clock& clock);

    const MacroPageState& State() const { return state_; }
    // The list index of a macro, or -1.
    int IndexOf(int macroId) const;

    // Refills the list from the store, keeping the shown macro when it still exists.
    MacroPageResult Refresh();
    MacroPageResult NewMacro();
    MacroPageResult DeleteMacro();
    MacroPageResult RenameMacro(int index, std::u16string_view name);
    MacroPageResult SelectMacro(int index);

    MacroPageResult ChooseDelayType(int delayType);
    MacroPageResult EditDelayTime(std::u16string_view text);
    MacroPageResult ChoosePlayType(int playType);
    MacroPageResult EditPlayTimes(std::u16string_view text);

    // The record button: starts or stops a recording.
    MacroPageResult ToggleRecording();
    // A key event captured while recording.
    MacroPageResult RecordKey(const KeyEvent& key);

    MacroMenu OpenInsertMenu() const;
    MacroPageResult Insert(int command);
    MacroPageResult SelectEvent(int index);
    MacroPageResult ChooseEditorType(int type);
    // The value edit of a delay.
    MacroPageResult EditEventValue(std::u16string_view text);
    // The mouse button combo, by item data.
    MacroPageResult ChooseMouseButton(int data);
    // The key captured in the value edit of a key row.
    MacroPageResult CaptureEventKey(const KeyEvent& key);
    static std::vector<MenuItem> MoveMenu();
    MacroPageResult Move(int command);
    MacroPageResult DeleteEvent();
    MacroPageResult ClearEvents();

    // The mouse button combo's items (text → data).
    static std::vector<MenuItem> MouseButtonItems();

    MacroMenu OpenListMenu() const;
    MacroPageResult RunListMenu(int command);

  private:
    MacroPageResult Result(PageEffects effects = {}) const;
    bool EventsEditable() const;
    MacroListItem MakeItem(const MacroRecord& header) const;
    void Show(int index);
    void ShowNothing();
    void WriteHeader();
    void SaveEvents();
    void ShowEditor();
    int Stamp();
    int FreshStamp(int wanted) const;
    MacroPageResult StopRecording(PageEffects effects);
    int MaxPlayTimes() const;
    MacroPageResult Import(bool collection);
    MacroPageResult Export(bool collection);

    PageContext& context_;
    const int language_;
    Clock& clock_;
    const Clock::Duration start_;
    MacroRecorder recorder_;
    MacroPageState state_;
};

}  // namespace quillora
