// The macro list, the header and recording. The event list's own actions are in
// MacroPageEvents.cpp.

#include "pages/MacroPage.h"

#include <algorithm>
#include <limits>

#include "app/Decimal.h"
#include "exchange/MacroFile.h"
#include "pages/DisplayNames.h"

namespace quillora {
namespace {

constexpr int kTextImport = 26;
constexpr int kTextExport = 27;
constexpr int kTextImportAll = 410;
constexpr int kTextExportAll = 411;

// The button category that binds a macro (macro_value is the macro id).
constexpr int kMacroCategory = 4;

// Bounds an edit's number; an empty edit takes `whenEmpty`.
int BoundEdit(std::u16string_view text, int low, int high, int whenEmpty) {
    // A non-empty edit is clamped to the bounds, e.g. "20000" with bounds 1 to 10000 becomes
    // 10000.
    if (text.empty())
        return whenEmpty;
    return std::clamp(DecimalToInt(text), low, high);
}

}  // namespace

MacroPage::MacroPage(PageContext& context, int language)
    : MacroPage(context, language, context.device.clock) {}

MacroPage::MacroPage(PageContext& context, int language, Clock& clock)
    : context_(context), language_(language), clock_(clock), start_(clock.Now()) {
    // The list is filled as soon as the page is made. No macro is selected yet, so nothing is
    // shown unless a stored macro has id 0.
    Refresh();
}

// Linear search by id over the current list order.
int MacroPage::IndexOf(int macroId) const {
    for (size_t i = 0; i < state_.macros.size(); ++i) {
        if (state_.macros[i].macroId == macroId)
            return static_cast<int>(i);
    }
    return -1;
}

// Each result carries a full copy of the state, so the window can redraw without reading the page.
MacroPageResult MacroPage::Result(PageEffects effects) const {
    MacroPageResult result;
    result.effects = std::move(effects);
    result.state = state_;
    return result;
}

bool MacroPage::EventsEditable() const {
    return !state_.recording && state_.Selected() != nullptr;
}

MacroListItem MacroPage::MakeItem(const MacroRecord& header) const {
    return {header.macro_id,
            MacroDisplayName(header.name, context_.text(kTextMacroDefaultName), language_), header};
}

// Reads the device type from the session snapshot: 201 and above cap play times at 255, older
// types at 999.
int MacroPage::MaxPlayTimes() const {
    return context_.device.session.Snapshot().currentDeviceType >= kFirstByteCountDeviceType
               ? kMaxPlayTimesNewModels
               : kMaxPlayTimes;
}

// Milliseconds since the page was made, kept in the int range the store holds.
int MacroPage::Stamp() {
    const long long elapsed = (clock_.Now() - start_).count();
    // The clock count wraps at the int maximum, e.g. an elapsed count of INT_MAX + 5 gives 5.
    return static_cast<int>(elapsed % std::numeric_limits<int>::max());
}

// A time stamp for new rows that no row of the list has yet: rows from an earlier run
// or another computer may carry any value, and rows that share a stamp are edited
// together.
int MacroPage::FreshStamp(int wanted) const {
    // With stamps {5, 9}, a wanted 9 gives 10 and a wanted 7 stays 7. When some row already holds
    // INT_MAX, the wanted value is returned even if taken, since highest + 1 would overflow.
    int highest = std::numeric_limits<int>::min();
    bool taken = false;
    for (const MacroRow& row : state_.events) {
        highest = std::max(highest, row.timeStamp);
        taken = taken || row.timeStamp == wanted;
    }
    if (!taken || highest == std::numeric_limits<int>::max())
        return wanted;
    return highest + 1;
}

// The macro list itself stays; only the selection and what it shows are cleared.
void MacroPage::ShowNothing() {
    state_.selectedMacro = -1;
    state_.header = MacroHeaderState{};
    state_.events.clear();
    state_.selectedEvent = -1;
    state_.editor = MacroEventEditor{};
}

void MacroPage::Show(int index) {
    // An index of -1, which DeleteMacro passes after removing the first macro, also lands here.
    if (index < 0 || index >= static_cast<int>(state_.macros.size())) {
        ShowNothing();
        return;
    }
    MacroListItem& item = state_.macros[index];
    // The item's header is reloaded from the store first, so the page shows what is stored. The
    // call's return value is not checked.
    context_.device.store.GetMacro(item.macroId, item.header);
    const MacroRecord& header = item.header;
    state_.selectedMacro = index;
    state_.editor = MacroEventEditor{};
    state_.selectedEvent = -1;

    MacroHeaderState shown;
    // Delay types other than none and fixed keep the state's default, kDelayRecorded. The time
    // edit is enabled only for fixed.
    if (header.delay_type == kDelayNone || header.delay_type == kDelayFixed)
        shown.delayType = header.delay_type;
    if (shown.delayType == kDelayFixed) {
        shown.delayTime = IntToDecimal(header.delay_time);
        shown.delayTimeEnabled = true;
    }
    // Any stored play type other than held or toggle is shown as a count.
    shown.playType = (header.play_type == kPlayWhileHeld || header.play_type == kPlayToggle)
                         ? header.play_type
                         : kPlayCount;
    shown.playTimesEnabled = shown.playType == kPlayCount;
    if (shown.playTimesEnabled)
        shown.playTimes = IntToDecimal(header.play_times);
    state_.header = shown;

    std::vector<MacroEventRecord> events;
    context_.device.store.ListMacroEvents(item.macroId, events);
    // The rows are reloaded from the store, replacing whatever the list held.
    state_.events = RowsFromEvents(events);
}

MacroPageResult MacroPage::Refresh() {
    const MacroListItem* selected = state_.Selected();
    // The shown macro is remembered by id, because the rebuilt list may put it at another index.
    const int shownId = selected != nullptr ? selected->macroId : 0;
    std::vector<MacroRecord> macros;
    context_.device.store.ListMacros(macros);
    state_.macros.clear();
    for (const MacroRecord& macro : macros)
        state_.macros.push_back(MakeItem(macro));
    const int index = IndexOf(shownId);
    if (state_.recording) {
        // The recording keeps its rows; only the list's names are redrawn.
        state_.selectedMacro = index;
        return Result();
    }
    if (index < 0)
        ShowNothing();
    else
        Show(index);
    return Result();
}

MacroPageResult MacroPage::NewMacro() {
    if (state_.recording)
        return Result();
    DataStore& store = context_.device.store;
    std::vector<MacroRecord> macros;
    const int count = store.ListMacros(macros);
    const std::u16string name =
        context_.text(kTextMacroDefaultName) + u" " + IntToDecimal(count + 1);
    const int macroId = store.CreateMacro(name);
    MacroPageResult result;
    // A non-positive id means creation failed; the list stays unchanged and newMacros stays empty.
    if (macroId > 0) {
        MacroRecord header;
        store.GetMacro(macroId, header);
        state_.macros.push_back(MakeItem(header));
        Show(static_cast<int>(state_.macros.size()) - 1);
        result.newMacros.push_back(macroId);
    }
    result.state = state_;
    return result;
}

MacroPageResult MacroPage::DeleteMacro() {
    const MacroListItem* selected = state_.Selected();
    if (state_.recording || selected == nullptr || selected->macroId <= 0)
        return Result();
    // When the store refuses the delete, the list and selection stay as they were.
    if (!context_.device.store.DeleteMacro(selected->macroId))
        return Result();
    // For the first macro this gives Show(-1), so nothing is shown.
    const int index = state_.selectedMacro;
    state_.macros.erase(state_.macros.begin() + index);
    // The previous macro is selected and shown with its own events, so that the next
    // edit cannot save the emptied list into it.
    Show(index - 1);
    return Result();
}

MacroPageResult MacroPage::RenameMacro(int index, std::u16string_view name) {
    if (state_.recording || index < 0 || index >= static_cast<int>(state_.macros.size()))
        return Result();
    MacroListItem& item = state_.macros[index];
    MacroPageResult result;
    // An empty name is not stored. The list text is rebuilt from the stored header, which undoes
    // the typed edit.
    if (name.empty()) {
        item.name = MakeItem(item.header).name;
        result.state = state_;
        return result;
    }
    DataStore& store = context_.device.store;
    if (store.RenameMacro(item.macroId, name)) {
        store.GetMacro(item.macroId, item.header);
        item.name = MakeItem(item.header).name;
        // Only the current profile's keys are checked. Each key bound to this macro gets the new
        // name as its description, and its code is returned so the window can redraw that button.
        const int profile = CurrentProfile(context_);
        std::vector<KeyRecord> keys;
        store.ListKeys(profile, keys);
        for (const KeyRecord& key : keys) {
            if (key.macro_type == kMacroCategory && key.macro_value == item.macroId &&
                store.SetKeyDescription(profile, key.key_code, name))
                result.renamedButtons.push_back(key.key_code);
        }
    }
    result.state = state_;
    return result;
}

MacroPageResult MacroPage::SelectMacro(int index) {
    if (state_.recording)
        return Result();
    Show(index);
    return Result();
}

void MacroPage::WriteHeader() {
    const MacroListItem* selected = state_.Selected();
    if (selected == nullptr)
        return;
    MacroListItem& item = state_.macros[state_.selectedMacro];
    MacroRecord header;
    // The stored record is read again so that fields the page does not edit stay as stored.
    if (!context_.device.store.GetMacro(item.macroId, header))
        return;
    const MacroHeaderState& shown = state_.header;
    header.delay_type = shown.delayType;
    // The time and count columns are written only when their mode uses them; otherwise the stored
    // values stay.
    if (shown.delayType == kDelayFixed)
        header.delay_time = DecimalToInt(shown.delayTime);
    header.play_type = shown.playType;
    if (shown.playType == kPlayCount)
        header.play_times = DecimalToInt(shown.playTimes);
    // The cached header follows the store only when the update succeeds.
    if (context_.device.store.UpdateMacro(header))
        item.header = header;
}

MacroPageResult MacroPage::ChooseDelayType(int delayType) {
    if (state_.recording || delayType < kDelayNone || delayType > kDelayFixed)
        return Result();
    MacroHeaderState& header = state_.header;
    header.delayType = delayType;
    header.delayTimeEnabled = delayType == kDelayFixed;
    // Choosing fixed resets the time to 10 ms, the same value an empty edit takes, and discards
    // any earlier typing.
    if (header.delayTimeEnabled)
        header.delayTime = u"10";
    WriteHeader();
    return Result();
}

MacroPageResult MacroPage::EditDelayTime(std::u16string_view text) {
    if (state_.recording || !state_.header.delayTimeEnabled)
        return Result();
    // For example, "0" becomes 1, "" becomes 10 and "15000" becomes 10000. The bounded text
    // replaces what was typed and is then stored.
    state_.header.delayTime = IntToDecimal(BoundEdit(text, kMinDelay, kMaxDelay, 10));
    WriteHeader();
    return Result();
}

MacroPageResult MacroPage::ChoosePlayType(int playType) {
    if (state_.recording || playType < kPlayCount || playType > kPlayToggle)
        return Result();
    MacroHeaderState& header = state_.header;
    header.playType = playType;
    header.playTimesEnabled = playType == kPlayCount;
    // Choosing count resets the count to 1.
    if (header.playTimesEnabled)
        header.playTimes = u"1";
    WriteHeader();
    return Result();
}

MacroPageResult MacroPage::EditPlayTimes(std::u16string_view text) {
    if (state_.recording || !state_.header.playTimesEnabled)
        return Result();
    // For example, "500" becomes 255 on device types from 201 and stays 500 on older ones.
    state_.header.playTimes = IntToDecimal(BoundEdit(text, 1, MaxPlayTimes(), 1));
    WriteHeader();
    return Result();
}

MacroPageResult MacroPage::ToggleRecording() {
    if (state_.recording)
        return StopRecording({});
    PageEffects effects;
    if (state_.Selected() == nullptr) {
        Refuse(effects, kTextMacroRecord, kTextMacroSelectFirst);
        return Result(std::move(effects));
    }
    // The fixed delay is read from the edit even when another delay type is chosen, and is bounded
    // the same way as EditDelayTime.
    const int fixedDelay = BoundEdit(state_.header.delayTime, kMinDelay, kMaxDelay, 10);
    // The counter starts at now; rows take the values after it, past any stamp the list
    // already holds from another run.
    int counter = Stamp();
    // The counter starts at the higher of now and the list's highest stamp. For example, now 1200
    // and a stored 5000 give 5000.
    for (const MacroRow& row : state_.events)
        counter = std::max(counter, row.timeStamp);
    recorder_.Start(state_.header.delayType, fixedDelay, counter);
    state_.recording = true;
    state_.recordButtonText = kTextMacroStopRecording;
    return Result();
}

MacroPageResult MacroPage::RecordKey(const KeyEvent& key) {
    if (!state_.recording)
        return Result();
    // The recorder appends straight into the shown rows, timed by the page clock.
    switch (recorder_.Record(key, clock_.Now().count(), state_.events)) {
        case RecordOutcome::Ignored:
        case RecordOutcome::Added:
            return Result();
        // Both stopping outcomes go through StopRecording, so the rows recorded so far are saved;
        // they differ only in the message queued.
        case RecordOutcome::Full: {
            PageEffects effects;
            effects.messages.push_back({kTextMacroRecording, kTextMacroFull});
            return StopRecording(std::move(effects));
        }
        case RecordOutcome::TooLong: {
            PageEffects effects;
            Refuse(effects, kTextMacroCannotInsert, kTextMacroFull);
            return StopRecording(std::move(effects));
        }
    }
    return Result();
}

MacroPageResult MacroPage::StopRecording(PageEffects effects) {
    const std::optional<MacroRow> closing = recorder_.Stop(clock_.Now().count(), state_.events);
    // Saving before the closing row is appended is what keeps that row out of the store for now.
    SaveEvents();
    // The closing pause is shown now and stored with the next change of the list.
    if (closing)
        state_.events.push_back(*closing);
    state_.recording = false;
    state_.recordButtonText = kTextMacroRecord;
    return Result(std::move(effects));
}

void MacroPage::SaveEvents() {
    const MacroListItem* selected = state_.Selected();
    if (selected == nullptr)
        return;
    // Every stored event of the macro is replaced, and record_index is renumbered from 0 in list
    // order. Without a selection, nothing is written.
    context_.device.store.ReplaceMacroEvents(selected->macroId,
                                             EventsFromRows(selected->macroId, state_.events));
}

MacroMenu MacroPage::OpenListMenu() const {
    MacroMenu menu;
    // While recording the menu is empty. Both export entries need a selected macro.
    if (state_.recording)
        return menu;
    menu.items.push_back({kMacroMenuImport, kTextImport});
    if (state_.Selected() != nullptr)
        menu.items.push_back({kMacroMenuExport, kTextExport});
    // Importing a collection needs no selection: a new database has no macro to select.
    menu.items.push_back({kMacroMenuImportAll, kTextImportAll});
    if (state_.Selected() != nullptr)
        menu.items.push_back({kMacroMenuExportAll, kTextExportAll});
    return menu;
}

MacroPageResult MacroPage::RunListMenu(int command) {
    // Only a command the menu currently offers is run. A command sent while recording, or an
    // export with no selection, changes nothing.
    const std::vector<MenuItem> offered = OpenListMenu().items;
    const bool isOffered = std::any_of(offered.begin(), offered.end(), [&](const MenuItem& item) {
        return item.command == command;
    });
    if (!isOffered)
        return Result();
    switch (command) {
        case kMacroMenuImport:
            return Import(false);
        case kMacroMenuImportAll:
            return Import(true);
        case kMacroMenuExport:
            return Export(false);
        case kMacroMenuExportAll:
            return Export(true);
        default:
            return Result();
    }
}

MacroPageResult MacroPage::Import(bool collection) {
    const std::optional<std::filesystem::path> file = context_.dialogs.ChooseOpenFile(
        collection ? ExchangeFileKind::MacroCollection : ExchangeFileKind::Macro);
    // A cancelled dialog returns with fileDone left unset.
    if (!file)
        return Result();
    DataStore& store = context_.device.store;
    const MacroImportResult imported =
        collection ? ImportMacroCollection(store, *file) : ImportMacro(store, *file);
    MacroPageResult result;
    // Imported macros are appended in order but not selected, so the shown macro and its rows stay
    // as they were.
    for (const ImportedMacro& macro : imported.macros) {
        MacroRecord header;
        store.GetMacro(macro.macro_id, header);
        state_.macros.push_back(MakeItem(header));
        result.newMacros.push_back(macro.macro_id);
    }
    result.fileDone = imported.applied;
    result.state = state_;
    return result;
}

MacroPageResult MacroPage::Export(bool collection) {
    const MacroListItem* selected = state_.Selected();
    // Even the collection export requires a selection, matching what the menu offers.
    if (selected == nullptr)
        return Result();
    const std::optional<std::filesystem::path> file = context_.dialogs.ChooseSaveFile(
        collection ? ExchangeFileKind::MacroCollection : ExchangeFileKind::Macro);
    if (!file)
        return Result();
    DataStore& store = context_.device.store;
    MacroPageResult result;
    // A single export passes the selected id and the name as the list shows it.
    result.fileDone = collection ? ExportMacroCollection(store, *file)
                                 : ExportMacro(store, selected->macroId, selected->name, *file);
    result.state = state_;
    return result;
}

}  // namespace quillora
