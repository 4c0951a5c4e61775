// The button page: what each action stores, queues and puts into the mouse, the guard
// on the primary button, the resets, the keyboard and fire panels, the key list texts
// and the macro binding.

#include <array>
#include <functional>

#include "pages/ButtonPage.h"
#include "pages/FunctionCodes.h"
#include "pages/KeyNames.h"
#include "pages/PageFixture.h"
#include "protocol/MacroStream.h"

namespace quillora::testing {
namespace {

using Slot = std::array<int, 3>;

constexpr int kBack = 3;  // the "Back button" of the Halcyon Pro (key value 3)
// KeyName turns this code into "A", which the capture steps below expect.
constexpr int kVirtualKeyA = 0x41;

// A keyboard event with direction 0, which CaptureKey takes as a press. Setting direction to 1
// makes it a release, as the capture test shows.
KeyEvent Press(int code) {
    return {InputDevice::Keyboard, 0, code, KeyName(code)};
}

// Adds button-page helpers to PageTest, which supplies the store, simulated bus and mouse,
// session, dialogs and Drain.
class ButtonPageTest : public PageTest {
  protected:
    // The simulated mouse keeps three entries per key in button_table, so key k's slot is entries
    // 3k to 3k + 2. For Back (3) that is entries 9, 10 and 11.
    Slot SlotOnMouse(int key) const {
        const sim::MouseSettings mouse = Mouse();
        return {mouse.button_table[3 * key], mouse.button_table[3 * key + 1],
                mouse.button_table[3 * key + 2]};
    }
    // Reads the current profile's stored record for the key. With none stored, the result is
    // nullopt and the default function applies.
    std::optional<KeyRecord> Stored(int key) {
        KeyRecord record;
        if (!store.GetKey(CurrentProfile(pages), key, record))
            return std::nullopt;
        return record;
    }
    // Counts the current profile's stored records as ListKeys reports them. A count of 0 means
    // every button is at its default.
    int StoredCount() {
        std::vector<KeyRecord> records;
        return store.ListKeys(CurrentProfile(pages), records);
    }
    // Returns "<no key>" when the page lists no such key, so a comparison fails with readable text
    // instead of dereferencing null.
    std::u16string Shown(int key) const {
        const KeyListItem* item = page.FindKey(key);
        return item ? item->description : u"<no key>";
    }
    // A macro of `count` events pressing and releasing A by turns, each followed by a
    // delay row (which the stream does not count).
    int MacroOfEvents(int count) {
        // Events sit at positions 2i and delays at 2i + 1, each delay being 10. For count 2 that
        // gives A down at 0, delay at 1, A up at 2 and delay at 3, so the macro has 2 events and 4
        // rows.
        const int id = store.CreateMacro(u"Custom 1");
        std::vector<MacroEventRecord> events;
        for (int i = 0; i < count; ++i) {
            const int type = i % 2 == 0 ? kMacroKeyDown : kMacroKeyUp;
            events.push_back({0, id, type, 2 * i, kVirtualKeyA, 0, u"A"});
            events.push_back({0, id, kMacroDelay, 2 * i + 1, 10, 0, u""});
        }
        store.AddMacroEvents(events);
        return id;
    }
    // Refreshes first so the key list reflects the store, then requires the selection to land on
    // Back. A failed ASSERT only leaves this helper, so the caller carries on.
    void SelectBack() {
        page.Refresh();
        ASSERT_EQ(page.SelectButton(kBack).selectKey, kBack);
    }

    // The language callback reads texts.Language() on each call, so later language changes reach
    // the page.
    ButtonPage page{pages, [this] { return texts.Language(); }};
};

// Each way of assigning a function, on the Back button.
TEST_F(ButtonPageTest, EachAssignmentIsStoredShownQueuedAndSent) {
    // type, value, value2 and desc are what the store must hold for Back. slot is the three bytes
    // the mouse must then hold for it.
    struct Case {
        const char* name;
        std::function<ButtonPageUpdate(ButtonPage&)> act;
        int type, value, value2;
        std::u16string desc;   // stored
        std::u16string shown;  // in the key list
        Slot slot;
    };
    // The fire case's 10 and 3 appear as slot bytes 0x0A and 0x03. The keyboard cases carry value2
    // (3 with Shift and Ctrl, 2 with Shift alone) followed by value (0x04 for A, 0 without a key).
    const Case cases[] = {
        {"mouse middle",
         [](ButtonPage& p) { return p.ChooseItem(kCategoryMouse, 2); },
         1,
         2,
         0,
         u"Middle click",
         u"Middle click",
         {0x10, 0x04, 0x00}},
        {"media play",
         [](ButtonPage& p) { return p.ChooseItem(kCategoryMedia, 2); },
         3,
         2,
         0,
         u"Play/Pause",
         u"Play/Pause",
         {0x80, 0xCD, 0x00}},
        {"shortcut copy",
         [](ButtonPage& p) { return p.ChooseItem(kCategoryShortcut, 9); },
         8,
         9,
         0,
         u"Copy",
         u"Copy",
         {0x70, 0x01, 0x06}},
        {"dpi up",
         [](ButtonPage& p) { return p.ChooseItem(kCategoryDpi, 1); },
         5,
         1,
         0,
         u"DPI +",
         u"DPI +",
         {0x40, 0x02, 0x00}},
        {"sniper",
         [](ButtonPage& p) { return p.ChooseItem(kCategorySpecial, 2); },
         6,
         2,
         0,
         u"Sniper mode",
         u"Sniper mode",
         {0x60, 0x01, 0x00}},
        {"disable",
         [](ButtonPage& p) { return p.Disable(); },
         9,
         1,
         0,
         u"Disable",
         u"Disable",
         {0x60, 0x00, 0x00}},
        {"fire",
         [](ButtonPage& p) {
             // The panel's first edit becomes value and the second becomes value2.
             p.OpenFirePanel();
             p.EditFireFirst(u"10");
             p.EditFireSecond(u"3");
             return p.ConfirmFire();
         },
         7,
         10,
         3,
         u"Rapid fire",
         u"Rapid fire",
         {0x30, 0x0A, 0x03}},
        {"shift ctrl A",
         [](ButtonPage& p) {
             // CaptureKey only returns a name between StartCapture and StopCapture, and the
             // modifiers are toggled after capture ends.
             p.OpenKeyboardPanel();
             p.StartCapture();
             EXPECT_EQ(p.CaptureKey(Press(kVirtualKeyA)), u"A");
             p.StopCapture();
             p.SetModifier(kToggleShift, true);
             p.SetModifier(kToggleCtrl, true);
             return p.ConfirmKeyboard();
         },
         2,
         0x04,
         3,
         u"Shift+ Ctrl + A",
         u"Shift+ Ctrl + A",
         {0x70, 0x03, 0x04}},
        {"shift alone",
         [](ButtonPage& p) {
             p.OpenKeyboardPanel();
             p.SetModifier(kToggleShift, true);
             return p.ConfirmKeyboard();
         },
         2,
         0,
         2,
         u"Shift",
         u"Shift",
         {0x70, 0x02, 0x00}},
    };
    // Every case assigns to the same Back button and replaces the previous case's record. Clearing
    // the bus first leaves only this case's writes: exactly one 0x09 command.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectBack();
        bus.ClearWritten();
        // Each assignment must queue exactly one button-table task, light the save indicator and
        // close any panel it opened.
        const ButtonPageUpdate update = c.act(page);
        EXPECT_FALSE(update.effects.refused);
        EXPECT_EQ(update.effects.queuedTasks, std::vector<int>{kTaskWriteButtonAssignments});
        EXPECT_TRUE(update.effects.saveIndicator);
        EXPECT_FALSE(update.panel.keyboardOpen || update.panel.fireOpen);

        const std::optional<KeyRecord> record = Stored(kBack);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->macro_type, c.type);
        EXPECT_EQ(record->macro_value, c.value);
        EXPECT_EQ(record->macro_value2, c.value2);
        EXPECT_EQ(record->macro_desc, c.desc);
        ASSERT_EQ(update.changedItems.size(), 1u);
        EXPECT_EQ(update.changedItems[0].description, c.shown);
        EXPECT_EQ(Shown(kBack), c.shown);

        // The mouse only changes once the queued task is drained. Button 1's default slot must
        // survive, because the whole table is written each time.
        ASSERT_TRUE(Drain());
        EXPECT_EQ(WrittenCommands(), std::vector<int>{0x09});
        EXPECT_EQ(SlotOnMouse(kBack), c.slot);
        EXPECT_EQ(SlotOnMouse(1), (Slot{0x10, 0x02, 0x00})) << "other buttons keep theirs";
    }
}

// After Refresh the selection is key 0. On key 0, every assigning action returns the guard
// message, stores and queues nothing, opens no panel and leaves no macro pending.
TEST_F(ButtonPageTest, PrimaryButtonRefusesEveryAssigningAction) {
    // A real macro, so that the macro row is refused by the guard and not because the macro is
    // missing.
    const int macro = MacroOfEvents(2);
    const std::pair<const char*, std::function<ButtonPageUpdate(ButtonPage&)>> actions[] = {
        {"mouse row", [](ButtonPage& p) { return p.ChooseItem(kCategoryMouse, 3); }},
        {"media row", [](ButtonPage& p) { return p.ChooseItem(kCategoryMedia, 1); }},
        {"shortcut row", [](ButtonPage& p) { return p.ChooseItem(kCategoryShortcut, 1); }},
        {"dpi row", [](ButtonPage& p) { return p.ChooseItem(kCategoryDpi, 3); }},
        {"special row", [](ButtonPage& p) { return p.ChooseItem(kCategorySpecial, 1); }},
        {"macro row", [macro](ButtonPage& p) { return p.ChooseItem(kCategoryMacro, macro); }},
        {"keyboard panel", [](ButtonPage& p) { return p.OpenKeyboardPanel(); }},
        {"keyboard ok",
         [](ButtonPage& p) {
             p.SetModifier(kToggleCtrl, true);
             return p.ConfirmKeyboard();
         }},
        {"fire panel", [](ButtonPage& p) { return p.OpenFirePanel(); }},
        {"fire ok", [](ButtonPage& p) { return p.ConfirmFire(); }},
        {"disable", [](ButtonPage& p) { return p.Disable(); }},
    };
    page.Refresh();
    ASSERT_EQ(page.CurrentKey(), 0);
    for (const auto& [name, act] : actions) {
        SCOPED_TRACE(name);
        const ButtonPageUpdate update = act(page);
        EXPECT_TRUE(update.effects.refused);
        EXPECT_EQ(update.effects.messages,
                  (std::vector<PageMessage>{{kTextGuardTitle, kTextGuardMessage}}));
        EXPECT_TRUE(update.effects.queuedTasks.empty());
        EXPECT_FALSE(update.panel.keyboardOpen || update.panel.fireOpen);
        EXPECT_EQ(StoredCount(), 0);
        EXPECT_FALSE(session.Snapshot().macroPending);
    }
    // Draining writes nothing to the mouse, because none of the refused actions queued a task.
    ASSERT_TRUE(Drain());
    EXPECT_TRUE(WrittenCommands().empty());

    // The resets have no guard.
    dialogs.AnswerNext(true);
    // With the dialog answered yes, resetting key 0 queues the table write even though every
    // assignment was refused.
    EXPECT_EQ(page.ResetButton().effects.queuedTasks,
              std::vector<int>{kTaskWriteButtonAssignments});
}

// ResetButton asks first. A no keeps the record and the "Disable" text and queues nothing. A yes
// deletes the record, restores the default "Back" text, checks the mouse row and writes the
// default slot to the mouse.
TEST_F(ButtonPageTest, ResetThisButtonAsksAndBringsTheDefaultBack) {
    SelectBack();
    page.Disable();
    ASSERT_TRUE(Drain());

    dialogs.AnswerNext(false);
    ButtonPageUpdate update = page.ResetButton();
    EXPECT_TRUE(update.effects.queuedTasks.empty());
    EXPECT_TRUE(Stored(kBack));
    EXPECT_EQ(Shown(kBack), u"Disable");

    dialogs.AnswerNext(true);
    update = page.ResetButton();
    // Both calls ask the same title and message pair, whatever the answer was the first time.
    EXPECT_EQ(dialogs.Questions(),
              (std::vector<ScriptedPageDialogs::Question>{{171, 170}, {171, 170}}));
    EXPECT_EQ(update.effects.queuedTasks, std::vector<int>{kTaskWriteButtonAssignments});
    EXPECT_TRUE(update.effects.saveIndicator);
    EXPECT_FALSE(Stored(kBack));
    EXPECT_EQ(Shown(kBack), u"Back");
    EXPECT_EQ(update.panel.checkedRow, FunctionRowIndex(kCategoryMouse));
    ASSERT_TRUE(Drain());
    EXPECT_EQ(SlotOnMouse(kBack), (Slot{0x10, 0x08, 0x00}));
}

// Records are stored on Back and on button 1. Declining keeps both and keeps button 1 selected.
// Accepting deletes every record of the profile, moves the selection to key 0 and brings back the
// defaults both in the list and on the mouse.
TEST_F(ButtonPageTest, ResetAllAsksAndClearsEveryButtonOfTheProfile) {
    SelectBack();
    page.Disable();
    page.SelectButton(1);
    page.ChooseItem(kCategoryMedia, 8);
    ASSERT_TRUE(Drain());
    ASSERT_EQ(StoredCount(), 2);

    dialogs.AnswerNext(false);
    EXPECT_TRUE(page.ResetAll().effects.queuedTasks.empty());
    EXPECT_EQ(StoredCount(), 2);
    EXPECT_EQ(page.CurrentKey(), 1);

    dialogs.AnswerNext(true);
    const ButtonPageUpdate update = page.ResetAll();
    EXPECT_EQ(update.effects.queuedTasks, std::vector<int>{kTaskWriteButtonAssignments});
    EXPECT_EQ(update.selectKey, 0);
    EXPECT_EQ(page.CurrentKey(), 0);
    EXPECT_EQ(update.panel.title, u"Left button");
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_EQ(Shown(kBack), u"Back");
    EXPECT_EQ(Shown(1), u"Right click");
    ASSERT_TRUE(Drain());
    EXPECT_EQ(SlotOnMouse(kBack), (Slot{0x10, 0x08, 0x00}));
    EXPECT_EQ(SlotOnMouse(1), (Slot{0x10, 0x02, 0x00}));
}

// A key is only taken while capture runs, only on a press, and never for the codes 160 to 165. The
// capture text stays empty throughout.
TEST_F(ButtonPageTest, CaptureTakesOnlyPressedNonModifierKeys) {
    SelectBack();
    page.OpenKeyboardPanel();
    EXPECT_FALSE(page.CaptureKey(Press(kVirtualKeyA))) << "not capturing yet";
    page.StartCapture();
    for (const int modifier : {160, 161, 162, 163, 164, 165})
        EXPECT_FALSE(page.CaptureKey(Press(modifier))) << modifier;
    KeyEvent release = Press(kVirtualKeyA);
    release.direction = 1;
    EXPECT_FALSE(page.CaptureKey(release));
    EXPECT_EQ(page.Panel().captureText, u"");

    // Nothing captured and no toggle: nothing to assign.
    const ButtonPageUpdate update = page.ConfirmKeyboard();
    EXPECT_FALSE(update.effects.refused);
    EXPECT_TRUE(update.effects.queuedTasks.empty());
    EXPECT_FALSE(Stored(kBack));

    // Focusing the edit again starts afresh.
    EXPECT_EQ(page.CaptureKey(Press(0x70)), u"F1");
    // StartCapture empties the capture text, dropping F1, so the next confirm again has nothing to
    // assign.
    page.StartCapture();
    EXPECT_EQ(page.Panel().captureText, u"");
    EXPECT_TRUE(page.ConfirmKeyboard().effects.queuedTasks.empty());
}

// With nothing stored, the edits start at 5 and 1. Each Edit call returns the text to write back
// when the typed value is out of range, and nullopt when it stands. The first edit is held to 5 to
// 255 and the second to 0 to 255; for example, 3 becomes 5, -1 becomes 0 and 300 becomes 255. An
// empty edit stands while typing.
TEST_F(ButtonPageTest, FireEditsAreBoundedAsTyped) {
    SelectBack();
    page.OpenFirePanel();
    EXPECT_EQ(page.Panel().fireSecondText, u"1");
    EXPECT_EQ(page.Panel().fireFirstText, u"5");
    struct Case {
        bool first;
        std::u16string typed;
        std::optional<std::u16string> writeBack;
    };
    const Case cases[] = {
        {true, u"3", u"5"},          {true, u"300", u"255"},    {true, u"42", std::nullopt},
        {true, u"-7", u"5"},         {true, u"", std::nullopt}, {false, u"300", u"255"},
        {false, u"0", std::nullopt}, {false, u"-1", u"0"},      {false, u"12", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto writeBack = c.first ? page.EditFireFirst(c.typed) : page.EditFireSecond(c.typed);
        EXPECT_EQ(writeBack, c.writeBack) << c.first << " " << ToUtf8(c.typed);
    }
    // 300 typed into both edits is stored as 255 and 255.
    page.EditFireFirst(u"300");
    page.EditFireSecond(u"300");
    page.ConfirmFire();
    ASSERT_TRUE(Stored(kBack));
    EXPECT_EQ(Stored(kBack)->macro_value, 255);
    EXPECT_EQ(Stored(kBack)->macro_value2, 255);

    // An edit left empty is bounded when OK takes it.
    page.OpenFirePanel();
    page.EditFireFirst(u"");
    page.ConfirmFire();
    EXPECT_EQ(Stored(kBack)->macro_value, 5);
    EXPECT_EQ(Stored(kBack)->macro_value2, 1);
}

// Run with language 1033. An empty description falls back to the table text for its type and
// value. A non-empty one is shown as stored, apart from the type 7 case, which always shows "Rapid
// fire", and the first type 4 case, which shows "Custom 3".
TEST_F(ButtonPageTest, StoredRecordsShowTheirTableTextOrTheirOwnDescription) {
    struct Case {
        int type, value;
        std::u16string desc, shown;
    };
    const Case cases[] = {
        {1, 1, u"", u"Left click"},       {1, 3, u"", u"Right click"},
        {1, 4, u"", u"Triple fire"},      {1, 10, u"", u"Tilt right"},
        {1, 11, u"own", u"own"},          {3, 3, u"", u"Stop"},
        {3, 6, u"", u"Volume up"},        {6, 1, u"", u"Polling rate switch"},
        {6, 2, u"Sniper", u"Sniper"},     {6, 5, u"", u"Lighting mode switch"},
        {7, 40, u"x", u"Rapid fire"},     {8, 9, u"", u"Copy"},
        {8, 10, u"", u"Paste"},           {8, 11, u"", u"Cut"},
        {8, 12, u"own", u"own"},          {9, 1, u"", u"Disable"},
        {2, 4, u"Ctrl + A", u"Ctrl + A"}, {5, 3, u"DPI cycle", u"DPI cycle"},
        {4, 1, u"自定义 3", u"Custom 3"}, {4, 1, u"Launch", u"Launch"},
    };
    for (const Case& c : cases) {
        KeyRecord record;
        record.macro_type = c.type;
        record.macro_value = c.value;
        record.macro_desc = c.desc;
        EXPECT_EQ(RecordDescription(record, pages.text, 1033), c.shown) << c.type << "/" << c.value;
    }

    // The key list shows them after a page refresh, and the defaults elsewhere.
    KeyRecord media;
    // A media record with value 8 on button 1 must show as "Mute" after Refresh. Refresh reports
    // all six listed keys as changed, and button 5 keeps its default text.
    media.profile = CurrentProfile(pages);
    media.key_code = 1;
    media.macro_type = 3;
    media.macro_value = 8;
    ASSERT_GT(store.SaveKey(media), 0);
    const ButtonPageUpdate update = page.Refresh();
    EXPECT_EQ(update.changedItems.size(), 6u);
    EXPECT_EQ(Shown(1), u"Mute");
    EXPECT_EQ(Shown(5), u"DPI cycle");
    EXPECT_EQ(update.selectKey, 0);
    EXPECT_EQ(update.panel.title, u"Left button");
}

// selectedIndex is the index in the checked row, or -1 where that row is not a combo. With nothing
// stored, or with a keyboard (2) or fire (7) record, the mouse row is checked at index 0.
// Unchecked media and shortcut rows always sit at their defaults, 3 and 2.
TEST_F(ButtonPageTest, PanelShowsTheStoredFunctionOfTheSelectedButton) {
    struct Case {
        int type, value;  // 0: nothing stored
        int checkedCategory;
        int selectedIndex;  // in the checked row; -1: not a combo
    };
    const Case cases[] = {
        {0, 0, kCategoryMouse, 0},     {1, 7, kCategoryMouse, 6}, {3, 2, kCategoryMedia, 4},
        {8, 11, kCategoryShortcut, 9}, {5, 2, kCategoryDpi, 2},   {6, 2, kCategorySpecial, 1},
        {9, 1, kCategoryDisabled, -1}, {2, 4, kCategoryMouse, 0}, {7, 5, kCategoryMouse, 0},
    };
    page.Refresh();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.value));
        // Clearing the profile first leaves at most this case's record, so the panel reflects only
        // it.
        store.DeleteKeysOfProfile(CurrentProfile(pages));
        if (c.type != 0) {
            KeyRecord record;
            record.profile = CurrentProfile(pages);
            record.key_code = kBack;
            record.macro_type = c.type;
            record.macro_value = c.value;
            ASSERT_GT(store.SaveKey(record), 0);
        }
        const ButtonPanel panel = page.SelectButton(kBack).panel;
        EXPECT_TRUE(panel.expanded);
        EXPECT_EQ(panel.title, u"Back button");
        const int row = FunctionRowIndex(c.checkedCategory);
        EXPECT_EQ(panel.checkedRow, row);
        EXPECT_EQ(panel.selected[row], c.selectedIndex);
        if (c.checkedCategory != kCategoryMedia) {
            EXPECT_EQ(panel.selected[FunctionRowIndex(kCategoryMedia)], 3);
        }
        if (c.checkedCategory != kCategoryShortcut) {
            EXPECT_EQ(panel.selected[FunctionRowIndex(kCategoryShortcut)], 2);
        }
    }
    // Selecting no button collapses the panel.
    EXPECT_FALSE(page.SelectButton(std::nullopt).panel.expanded);
}

// Clearing the description's buttons before building a fresh page makes it fall back to six
// placeholder keys 0 to 5. They are named "Key 1" to "Key 6" and carry fixed default functions.
TEST_F(ButtonPageTest, WithoutADescriptionTheKeyListShowsSixPlaceholders) {
    description.Update([](DeviceDescription& d) { d.buttons.clear(); });
    ButtonPage bare(pages, [] { return 1033; });
    const std::vector<std::u16string> shown = {u"Left click",   u"Right click",
                                               u"Middle click", u"Forward",
                                               u"Back",         u"Polling rate switch"};
    ASSERT_EQ(bare.KeyList().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bare.KeyList()[i].keyValue, i);
        EXPECT_EQ(bare.KeyList()[i].name, u"Key " + IntToDecimal(i + 1));
        EXPECT_EQ(bare.KeyList()[i].description, shown[i]);
    }
}

// Binding a macro queues only the table task. Draining that task still writes the macro (0x08)
// before the table (0x09) and then clears the pending macro. The macro row lists the macro by name
// and id, and checking it selects index 0.
TEST_F(ButtonPageTest, BindingAMacroSendsItBeforeTheTable) {
    const int id = store.CreateMacro(u"Custom 1");
    store.AddMacroEvents(
        std::vector<MacroEventRecord>{{0, id, kMacroKeyDown, 0, kVirtualKeyA, 0, u"A"},
                                      {0, id, kMacroDelay, 1, 50, 0, u""},
                                      {0, id, kMacroKeyUp, 2, kVirtualKeyA, 0, u"A"}});
    page.Refresh();
    const std::vector<FunctionRow> rows = page.Rows();
    EXPECT_EQ(rows[FunctionRowIndex(kCategoryMacro)].items,
              (std::vector<RowItem>{{u"Custom 1", id}}));
    page.SelectButton(2);
    bus.ClearWritten();

    const ButtonPageUpdate update = page.ChooseItem(kCategoryMacro, id);
    EXPECT_EQ(update.effects.queuedTasks, std::vector<int>{kTaskWriteButtonAssignments});
    EXPECT_EQ(Shown(2), u"Custom 1");
    ASSERT_TRUE(Drain());
    EXPECT_EQ(WrittenCommands(), (std::vector<int>{0x08, 0x09}));
    EXPECT_EQ(Mouse().macro,
              (std::vector<std::uint8_t>{0x02, 0x30, 0x32, 0x00, 0x04, 0xB0, 0x01, 0x00, 0x04}));
    // play_type 0 repeats play_times (1) times.
    EXPECT_EQ(SlotOnMouse(2), (Slot{0x90, 0x22, 0x01}));
    EXPECT_FALSE(session.Snapshot().macroPending);
    EXPECT_EQ(update.panel.checkedRow, FunctionRowIndex(kCategoryMacro));
    EXPECT_EQ(update.panel.selected[FunctionRowIndex(kCategoryMacro)], 0);
}

// Replacing queueTask snapshots the session at the moment the task is queued. The snapshot shows
// the macro already pending for key 4.
TEST_F(ButtonPageTest, BindingSetsThePendingMacroBeforeTheTaskRuns) {
    const int id = MacroOfEvents(4);
    page.SelectButton(4);
    std::optional<DeviceState> seen;
    pages.queueTask = [&](int) { seen = session.Snapshot(); };
    page.ChooseItem(kCategoryMacro, id);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->macroPending);
    EXPECT_EQ(seen->pendingMacroKey, 4);
}

// The delay rows do not count, so 101 events still fit and 102 are refused with the limit message.
// An unknown id 9999 is also refused. A refused binding stores nothing, queues nothing and leaves
// no macro pending.
TEST_F(ButtonPageTest, MacrosTheStreamCannotCarryOrThatDoNotExistAreNotBound) {
    struct Case {
        const char* name;
        int events;  // -1: no such macro
        bool bound;
    };
    const Case cases[] = {
        {"102 events", 102, false},
        {"101 events", 101, true},
        {"missing", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteKeysOfProfile(CurrentProfile(pages));
        const int id = c.events < 0 ? 9999 : MacroOfEvents(c.events);
        page.SelectButton(kBack);
        const ButtonPageUpdate update = page.ChooseItem(kCategoryMacro, id);
        EXPECT_EQ(update.effects.refused, !c.bound);
        EXPECT_EQ(Stored(kBack).has_value(), c.bound);
        EXPECT_EQ(!update.effects.queuedTasks.empty(), c.bound);
        if (!c.bound) {
            EXPECT_FALSE(session.Snapshot().macroPending);
        }
        if (c.events > 101) {
            EXPECT_EQ(update.effects.messages,
                      (std::vector<PageMessage>{{kTextMacroLimitTitle, kTextMacroLimitMessage}}));
        }
        // Draining clears the task a bound case queued, so the next case starts with an empty
        // queue.
        ASSERT_TRUE(Drain());
    }
}

}  // namespace
}  // namespace quillora::testing
