/*
 * Page model behind the button assignment view. It lists the buttons of the current device
 * description and keeps the state of the function panel for the selected button. Each change
 * action refuses key value 0, writes a KeyRecord to the data store for the current profile, reads
 * it back so the list and panel show what the store kept, and queues kTaskWriteButtonAssignments.
 * Every action returns a ButtonPageUpdate carrying the changed list items, the key to select, any
 * effects and a copy of the panel.
 */
#include "pages/ButtonPage.h"

#include <algorithm>

#include "app/Decimal.h"
#include "device/DeviceTask.h"
#include "exchange/MacroFile.h"
#include "pages/DisplayNames.h"
#include "protocol/KeyMaps.h"
#include "protocol/MacroStream.h"

namespace quillora {
namespace {

// Until a description is loaded the key list shows six numbered buttons with these
// default functions.
constexpr int kPlaceholderDescriptions[] = {kTextLeftClick, kTextRightClick, kTextMiddleClick,
                                            kTextForward,   kTextBack,       kTextRateSwitch};

// The combo selections the panel starts from before the stored function is applied.
int ResetIndex(int category) {
    switch (category) {
        case kCategoryMedia:
            return 3;
        case kCategoryShortcut:
            return 2;
        default:
            return 0;
    }
}

// The sided and generic modifier keys: held with another key, never a key of their own.
bool IsModifierKey(int code) {
    return (code >= 160 && code <= 165) || (code >= 16 && code <= 18);
}

constexpr int kFireFirstMinimum = 5;
constexpr int kFireMaximum = 255;

int Bounded(std::u16string_view text, int minimum) {
    // Text is read as a number and clamped to [minimum, 255]; for example "3" with minimum 5 gives
    // 5, and "300" gives 255.
    return std::clamp(DecimalToInt(text), minimum, kFireMaximum);
}

// The key and mouse-button events of a macro: what its stream carries.
int StreamEvents(DataStore& store, int macroId) {
    std::vector<MacroEventRecord> events;
    store.ListMacroEvents(macroId, events);
    // Only events whose type lies from kMacroKeyDown to kMacroButtonUp count; macro events of any
    // other type are left out of the total.
    return static_cast<int>(std::count_if(events.begin(), events.end(), [](const auto& e) {
        return e.type >= kMacroKeyDown && e.type <= kMacroButtonUp;
    }));
}

}  // namespace

ButtonPage::ButtonPage(PageContext& pages, std::function<int()> language)
    : pages_(pages), language_(std::move(language)) {
    // Items are built first so the panel title can take the first button's name before the panel
    // is reset from the store.
    BuildItems();
    if (!items_.empty())
        panel_.title = items_.front().name;
    RefreshPanel();
}

std::u16string ButtonPage::Text(int number) const {
    // Without a text callback every caption is an empty string.
    return pages_.text ? pages_.text(number) : std::u16string();
}

int ButtonPage::Language() const {
    // Language 0 is used when no language callback was given.
    return language_ ? language_() : 0;
}

int ButtonPage::Profile() const {
    return CurrentProfile(pages_);
}

const KeyListItem* ButtonPage::FindKey(int keyValue) const {
    for (const KeyListItem& item : items_) {
        if (item.keyValue == keyValue)
            return &item;
    }
    return nullptr;
}

void ButtonPage::BuildItems() {
    items_.clear();
    const DeviceDescription description = CurrentDescription(pages_);
    if (description.buttons.empty()) {
        const std::u16string key = Text(kTextKeyPlaceholder);
        for (int i = 0; i < static_cast<int>(std::size(kPlaceholderDescriptions)); ++i) {
            const std::u16string text = Text(kPlaceholderDescriptions[i]);
            // Placeholder buttons take key values 0 to 5 and names numbered from 1, so i = 0 gives
            // key value 0 named with the placeholder word and " 1".
            items_.push_back({i, key + u" " + IntToDecimal(i + 1), text, text});
        }
        return;
    }
    for (const ButtonDefinition& button : description.buttons) {
        const std::u16string text = Text(button.descriptionText);
        // The description is stored twice: the second copy is the default that StoredDescription
        // falls back to when the store holds no row for the button.
        items_.push_back({button.keyValue, Text(button.nameText), text, text});
    }
}

std::vector<RowItem> ButtonPage::MacroItems() const {
    std::vector<MacroRecord> macros;
    pages_.device.store.ListMacros(macros);
    const std::u16string word = Text(kTextMacroDefaultName);
    const int language = Language();
    std::vector<RowItem> items;
    items.reserve(macros.size());
    for (const MacroRecord& macro : macros)
        items.push_back({MacroDisplayName(macro.name, word, language), macro.macro_id});
    return items;
}

std::vector<FunctionRow> ButtonPage::Rows() const {
    std::vector<FunctionRow> rows;
    for (const FunctionRowDefinition& definition : FunctionRows()) {
        FunctionRow row{definition.labelText, definition.control, definition.category, {}};
        if (definition.category == kCategoryMacro) {
            // The macro row is read from the store on every call, so macros added or deleted since
            // the last call show up at once.
            row.items = MacroItems();
        } else {
            for (const FunctionItem& item : definition.items)
                row.items.push_back({ItemCaption(item, pages_.text), item.data});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::u16string ButtonPage::StoredDescription(const KeyListItem& item) const {
    KeyRecord record;
    if (!pages_.device.store.GetKey(Profile(), item.keyValue, record))
        return item.defaultDescription;
    return RecordDescription(record, pages_.text, Language());
}

// Shows what the store now holds for the button, whatever the store made of the write.
void ButtonPage::ShowStored(int keyValue, ButtonPageUpdate& update) {
    // Every item with this key value is updated, and each one is reported as changed.
    for (KeyListItem& item : items_) {
        if (item.keyValue != keyValue)
            continue;
        item.description = StoredDescription(item);
        update.changedItems.push_back(item);
    }
}

void ButtonPage::RefreshPanel() {
    panel_.keyboardOpen = false;
    panel_.fireOpen = false;
    panel_.capturing = false;
    const std::span<const FunctionRowDefinition> rows = FunctionRows();
    // -1 marks no selection; rows that are not combos keep it.
    panel_.selected.assign(rows.size(), -1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].control == RowControl::Combo)
            panel_.selected[i] = ResetIndex(rows[i].category);
    }
    const int macroRow = FunctionRowIndex(kCategoryMacro);
    if (MacroItems().empty())
        panel_.selected[macroRow] = -1;
    // The mouse row is checked unless a stored record checks another row.
    panel_.checkedRow = FunctionRowIndex(kCategoryMouse);
    KeyRecord record;
    if (pages_.device.store.GetKey(Profile(), currentKey_, record))
        CheckRecord(record);
}

// Checks the row of a stored function with its value selected. Keyboard and fire
// functions have no row item to show, so the panel stays as reset for them.
void ButtonPage::CheckRecord(const KeyRecord& record) {
    switch (record.macro_type) {
        case kCategoryMouse:
        case kCategoryMedia:
        case kCategoryMacro:
        case kCategoryDpi:
        case kCategorySpecial:
        case kCategoryShortcut: {
            const int row = FunctionRowIndex(record.macro_type);
            // Rows are rebuilt so the macro row reflects the current store. When several items
            // carry the stored value, the last one wins; when none does, the row is still checked
            // and keeps its reset selection.
            const std::vector<RowItem> items = Rows()[row].items;
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].data == record.macro_value)
                    panel_.selected[row] = static_cast<int>(i);
            }
            panel_.checkedRow = row;
            break;
        }
        case kCategoryDisabled:
            panel_.checkedRow = FunctionRowIndex(kCategoryDisabled);
            break;
        default:
            break;
    }
}

bool ButtonPage::Guarded(ButtonPageUpdate& update) const {
    // Key value 0 may not be reassigned: every guarded action shows the guard message instead and
    // stores nothing.
    if (currentKey_ != 0)
        return false;
    Refuse(update.effects, kTextGuardTitle, kTextGuardMessage);
    return true;
}

void ButtonPage::Store(int category, int value, int value2, std::u16string desc,
                       ButtonPageUpdate& update) {
    KeyRecord record;
    record.profile = Profile();
    record.key_code = currentKey_;
    record.macro_type = category;
    record.macro_value = value;
    record.macro_value2 = value2;
    record.macro_desc = std::move(desc);
    // The record is read back rather than trusted, so the list and panel show what the store
    // actually kept. When no row comes back, the panel is left as it was.
    pages_.device.store.SaveKey(record);
    ShowStored(currentKey_, update);
    KeyRecord stored;
    if (pages_.device.store.GetKey(Profile(), currentKey_, stored))
        CheckRecord(stored);
}

ButtonPageUpdate ButtonPage::Finish(ButtonPageUpdate update) const {
    // Every update ends with a snapshot of the panel as it stands after the action.
    update.panel = panel_;
    return update;
}

ButtonPageUpdate ButtonPage::Refresh() {
    ButtonPageUpdate update;
    BuildItems();
    // A refresh always returns to key value 0 and reports every item as changed, with descriptions
    // taken from all stored records of the profile in one listing.
    currentKey_ = 0;
    update.selectKey = 0;
    const KeyListItem* first = FindKey(0);
    panel_.title = first ? first->name : std::u16string();
    std::vector<KeyRecord> records;
    pages_.device.store.ListKeys(Profile(), records);
    for (const KeyRecord& record : records) {
        for (KeyListItem& item : items_) {
            if (item.keyValue == record.key_code)
                item.description = RecordDescription(record, pages_.text, Language());
        }
    }
    update.changedItems = items_;
    RefreshPanel();
    // The panel only opens when the list has an item with key value 0.
    panel_.expanded = first != nullptr;
    return Finish(std::move(update));
}

ButtonPageUpdate ButtonPage::SelectButton(std::optional<int> keyValue) {
    ButtonPageUpdate update;
    const KeyListItem* item = keyValue ? FindKey(*keyValue) : nullptr;
    // An absent or unknown key collapses the panel but leaves currentKey_ unchanged.
    if (item == nullptr) {
        panel_.expanded = false;
        return Finish(std::move(update));
    }
    currentKey_ = item->keyValue;
    update.selectKey = currentKey_;
    panel_.title = item->name;
    RefreshPanel();
    panel_.expanded = true;
    return Finish(std::move(update));
}

ButtonPageUpdate ButtonPage::ChooseItem(int category, int data) {
    ButtonPageUpdate update;
    if (Guarded(update))
        return Finish(std::move(update));
    const FunctionRowDefinition* definition = FunctionRowOf(category);
    // Only combo rows are chosen by item; an unknown category or a row with another control is
    // refused.
    if (definition == nullptr || definition->control != RowControl::Combo) {
        update.effects.refused = true;
        return Finish(std::move(update));
    }
    const std::vector<RowItem> items = Rows()[FunctionRowIndex(category)].items;
    const auto item =
        std::find_if(items.begin(), items.end(), [&](const RowItem& i) { return i.data == data; });
    if (item == items.end()) {
        // Not offered: a value of no item, or a macro deleted since the list was filled.
        update.effects.refused = true;
        return Finish(std::move(update));
    }
    // The mouse's packet byte counts at most 15 macro frames; a longer macro could
    // never be sent, so it is not bound at all.
    if (category == kCategoryMacro &&
        StreamEvents(pages_.device.store, data) > kMaxMacroStreamEvents) {
        Refuse(update.effects, kTextMacroLimitTitle, kTextMacroLimitMessage);
        return Finish(std::move(update));
    }
    CloseSubPanels();
    Store(category, data, 0, item->text, update);
    if (category == kCategoryMacro) {
        // Set before the task is queued, so the task sends the macro ahead of the table.
        const int key = currentKey_;
        // The session state is changed before QueueChange below, so the pending macro flag is
        // already set when the task runs.
        pages_.device.session.Update([key](DeviceState& state) {
            state.macroPending = true;
            state.pendingMacroKey = key;
        });
    }
    QueueChange(pages_, update.effects, kTaskWriteButtonAssignments);
    return Finish(std::move(update));
}

void ButtonPage::CloseSubPanels() {
    panel_.keyboardOpen = false;
    panel_.fireOpen = false;
    panel_.capturing = false;
}

ButtonPageUpdate ButtonPage::OpenKeyboardPanel() {
    ButtonPageUpdate update;
    if (Guarded(update))
        return Finish(std::move(update));
    panel_.fireOpen = false;
    panel_.keyboardOpen = true;
    panel_.capturing = false;
    captured_.reset();
    panel_.captureText.clear();
    panel_.modifierBits = 0;
    return Finish(std::move(update));
}

void ButtonPage::StartCapture() {
    captured_.reset();
    panel_.captureText.clear();
    panel_.capturing = true;
}

void ButtonPage::StopCapture() {
    panel_.capturing = false;
}

std::optional<std::u16string> ButtonPage::CaptureKey(const KeyEvent& key) {
    // A key is taken only while capturing, and only from the keyboard with direction 0, a
    // non-empty name and a code that is not a modifier; anything else returns nothing and leaves
    // the earlier capture in place.
    if (!panel_.capturing || key.device != InputDevice::Keyboard || key.direction != 0 ||
        key.name.empty() || IsModifierKey(key.code)) {
        return std::nullopt;
    }
    captured_ = key;
    panel_.captureText = key.name;
    return key.name;
}

void ButtonPage::SetModifier(ModifierToggle toggle, bool on) {
    if (on) {
        // The toggle is used as a bit mask: switching on ORs it into modifierBits and switching
        // off clears just that bit.
        panel_.modifierBits |= toggle;
    } else {
        panel_.modifierBits &= ~toggle;
    }
}

ButtonPageUpdate ButtonPage::ConfirmKeyboard() {
    ButtonPageUpdate update;
    if (Guarded(update))
        return Finish(std::move(update));
    const int bits = panel_.modifierBits;
    const std::u16string modifiers = ModifierText(bits);
    const std::u16string keyName = captured_ ? captured_->name : std::u16string();
    std::u16string desc;
    // For example, modifiers "Ctrl" and key "C" give "Ctrl + C"; when only one of the two is
    // present, it stands alone.
    if (!modifiers.empty() && !keyName.empty()) {
        desc = modifiers + u" + " + keyName;
    } else {
        desc = modifiers.empty() ? keyName : modifiers;
    }
    const int usage = captured_ ? MapVirtualKey(captured_->code) : 0;
    // With no mapped key and no modifier there is nothing to bind, so nothing is stored and the
    // keyboard panel stays open.
    if (usage <= 0 && bits <= 0)
        return Finish(std::move(update));
    CloseSubPanels();
    Store(kCategoryKeyboard, usage, bits, desc, update);
    QueueChange(pages_, update.effects, kTaskWriteButtonAssignments);
    return Finish(std::move(update));
}

ButtonPageUpdate ButtonPage::OpenFirePanel() {
    ButtonPageUpdate update;
    if (Guarded(update))
        return Finish(std::move(update));
    panel_.keyboardOpen = false;
    panel_.capturing = false;
    panel_.fireOpen = true;
    // The defaults are 1 for the second field and 5 for the first, the first field's minimum.
    panel_.fireSecondText = u"1";
    panel_.fireFirstText = u"5";
    return Finish(std::move(update));
}

namespace {

// Bounds an edit's text as it is typed. An emptied edit is left empty so that a new
// number can be typed; the OK button bounds it like any other text.
std::optional<std::u16string> BoundEdit(std::u16string& stored, std::u16string_view text,
                                        int minimum) {
    // The typed text is always stored first. When bounding changes it (for example "300" becomes
    // "255"), the bounded text replaces it and is returned for the edit to show; text that is
    // already in range returns nothing.
    stored = std::u16string(text);
    if (text.empty())
        return std::nullopt;
    const std::u16string bounded = IntToDecimal(Bounded(text, minimum));
    if (bounded == text)
        return std::nullopt;
    stored = bounded;
    return bounded;
}

}  // namespace

std::optional<std::u16string> ButtonPage::EditFireSecond(std::u16string_view text) {
    return BoundEdit(panel_.fireSecondText, text, 0);
}

std::optional<std::u16string> ButtonPage::EditFireFirst(std::u16string_view text) {
    return BoundEdit(panel_.fireFirstText, text, kFireFirstMinimum);
}

ButtonPageUpdate ButtonPage::ConfirmFire() {
    ButtonPageUpdate update;
    if (Guarded(update))
        return Finish(std::move(update));
    // The texts are bounded again here because the edits keep empty text as typed; for example, a
    // first value of "2" is stored as 5.
    const int first = Bounded(panel_.fireFirstText, kFireFirstMinimum);
    const int second = Bounded(panel_.fireSecondText, 0);
    CloseSubPanels();
    Store(kCategoryFire, first, second, Text(kTextFireRow), update);
    QueueChange(pages_, update.effects, kTaskWriteButtonAssignments);
    return Finish(std::move(update));
}

ButtonPageUpdate ButtonPage::Disable() {
    ButtonPageUpdate update;
    if (Guarded(update))
        return Finish(std::move(update));
    CloseSubPanels();
    // Disabling stores value 1 with the disable row's caption as the description.
    Store(kCategoryDisabled, 1, 0, Text(kTextDisableRow), update);
    QueueChange(pages_, update.effects, kTaskWriteButtonAssignments);
    return Finish(std::move(update));
}

ButtonPageUpdate ButtonPage::ResetButton() {
    ButtonPageUpdate update;
    // When the user declines, nothing changes and the update carries only the panel.
    if (!pages_.dialogs.Ask(kTextResetTitle, kTextResetQuestion))
        return Finish(std::move(update));
    // A function of value 0 is the default assignment: saving it removes the row.
    KeyRecord record;
    record.profile = Profile();
    record.key_code = currentKey_;
    record.macro_type = kCategoryMouse;
    pages_.device.store.SaveKey(record);
    ShowStored(currentKey_, update);
    // RefreshPanel rather than CheckRecord, because the store no longer holds a row to check.
    RefreshPanel();
    QueueChange(pages_, update.effects, kTaskWriteButtonAssignments);
    return Finish(std::move(update));
}

ButtonPageUpdate ButtonPage::ResetAll() {
    ButtonPageUpdate update;
    if (!pages_.dialogs.Ask(kTextResetTitle, kTextResetQuestion))
        return Finish(std::move(update));
    // Resetting everything also moves the selection back to key value 0.
    currentKey_ = 0;
    update.selectKey = 0;
    const KeyListItem* first = FindKey(0);
    panel_.title = first ? first->name : std::u16string();
    pages_.device.store.DeleteKeysOfProfile(Profile());
    // The loop runs over a copy because ShowStored rewrites descriptions in items_; as a result,
    // every item is reported with its default description.
    for (const KeyListItem& item : std::vector<KeyListItem>(items_))
        ShowStored(item.keyValue, update);
    RefreshPanel();
    QueueChange(pages_, update.effects, kTaskWriteButtonAssignments);
    return Finish(std::move(update));
}

}  // namespace quillora
