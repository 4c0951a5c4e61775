// The macro editor page over a real profile database: the macro list, the header edits,
// the event list and the macro files. Recording is in MacroRecordingTest.cpp.

#include "pages/MacroPageFixture.h"

namespace quillora::testing {
namespace {

// Each NewMacro stores one macro named Custom N after the new list count and selects it. The macro
// gets recorded delays and a play count of 1, and the second call's state lists both macros.
TEST_F(MacroPageTest, NewMacrosAreNamedByCountSelectedAndStored) {
    const MacroPageResult first = page->NewMacro();
    const MacroPageResult second = page->NewMacro();
    ASSERT_EQ(first.newMacros.size(), 1u);
    ASSERT_EQ(second.newMacros.size(), 1u);

    const MacroPageState& state = second.state;
    ASSERT_EQ(state.macros.size(), 2u);
    EXPECT_EQ(state.macros[0].name, u"Custom 1");
    EXPECT_EQ(state.macros[1].name, u"Custom 2");
    EXPECT_EQ(state.selectedMacro, 1);
    EXPECT_EQ(state.macros[1].macroId, second.newMacros[0]);
    // A new macro records delays and plays once.
    EXPECT_EQ(state.header.delayType, kDelayRecorded);
    EXPECT_FALSE(state.header.delayTimeEnabled);
    EXPECT_EQ(state.header.playType, kPlayCount);
    EXPECT_EQ(state.header.playTimes, u"1");
    EXPECT_TRUE(state.header.playTimesEnabled);

    MacroRecord stored;
    ASSERT_TRUE(store.GetMacro(second.newMacros[0], stored));
    EXPECT_EQ(stored.name, u"Custom 2");
}

// A stored name in the default form is shown as Custom 3, while header.name keeps the stored text.
// Other names pass through unchanged.
TEST_F(MacroPageTest, StoredNamesAreShownThroughTheDefaultNameRule) {
    store.CreateMacro(u"自定义 3");
    store.CreateMacro(u"Sprint");
    const MacroPageState state = page->Refresh().state;
    ASSERT_EQ(state.macros.size(), 2u);
    EXPECT_EQ(state.macros[0].name, u"Custom 3");
    EXPECT_EQ(state.macros[0].header.name, u"自定义 3");
    EXPECT_EQ(state.macros[1].name, u"Sprint");
}

// Deleting removes the selected macro, which is the second one, from the store. It then selects
// the macro before it and loads that macro's rows, while the button bound to the deleted id keeps
// that id.
TEST_F(MacroPageTest, DeleteSelectsAndShowsThePreviousMacroAndLeavesButtonsAlone) {
    const int first = NewMacroWithRows({DelayRow(40, 1), DelayRow(50, 1)});
    const int second = page->NewMacro().newMacros.at(0);
    const KeyRecord bound = BindButton(second, u"Custom 2");

    const MacroPageState state = page->DeleteMacro().state;
    ASSERT_EQ(state.macros.size(), 1u);
    EXPECT_EQ(state.macros[0].macroId, first);
    EXPECT_EQ(state.selectedMacro, 0);
    // The previous macro's own rows, so the next edit saves them and not an empty list.
    EXPECT_EQ(state.events, (std::vector<MacroRow>{DelayRow(40, 1), DelayRow(50, 1)}));
    MacroRecord gone;
    EXPECT_FALSE(store.GetMacro(second, gone));
    KeyRecord still;
    ASSERT_TRUE(store.GetKey(bound.profile, bound.key_code, still));
    EXPECT_EQ(still.macro_value, second);

    // Deleting the first macro leaves nothing selected and nothing shown.
    const MacroPageState empty = page->DeleteMacro().state;
    EXPECT_TRUE(empty.macros.empty());
    EXPECT_EQ(empty.selectedMacro, -1);
    EXPECT_TRUE(empty.events.empty());
}

// Rename rewrites macro_desc only on current-profile keys whose macro_type is 4 and whose value is
// this macro's id. renamedButtons lists the key codes it changed.
TEST_F(MacroPageTest, RenameUpdatesTheButtonsBoundToTheMacroInTheCurrentProfile) {
    const int macro = page->NewMacro().newMacros.at(0);
    const int other = page->NewMacro().newMacros.at(0);
    const KeyRecord bound = BindButton(macro, u"Custom 1", 1);
    const KeyRecord otherMacro = BindButton(other, u"Custom 2", 2);
    // A mouse-button function whose value happens to equal the macro id.
    KeyRecord mouseButton;
    mouseButton.profile = CurrentProfile(pages);
    mouseButton.key_code = 3;
    // Type 1 with a matching value must not be renamed, so the match has to check the type as well
    // as the value.
    mouseButton.macro_type = 1;
    mouseButton.macro_value = macro;
    mouseButton.macro_desc = u"Left click";
    ASSERT_GT(store.SaveKey(mouseButton), 0);

    const MacroPageResult result = page->RenameMacro(0, u"Reload");
    EXPECT_EQ(result.state.macros[0].name, u"Reload");
    EXPECT_EQ(result.renamedButtons, std::vector<int>{bound.key_code});
    EXPECT_EQ(KeyDescription(bound.key_code), u"Reload");
    EXPECT_EQ(KeyDescription(otherMacro.key_code), u"Custom 2");
    EXPECT_EQ(KeyDescription(mouseButton.key_code), u"Left click");
    MacroRecord stored;
    ASSERT_TRUE(store.GetMacro(macro, stored));
    EXPECT_EQ(stored.name, u"Reload");

    // An emptied name puts the stored name back and stores nothing.
    const MacroPageResult emptied = page->RenameMacro(0, u"");
    EXPECT_EQ(emptied.state.macros[0].name, u"Reload");
    EXPECT_TRUE(emptied.renamedButtons.empty());
    ASSERT_TRUE(store.GetMacro(macro, stored));
    EXPECT_EQ(stored.name, u"Reload");
}

// The shown header follows the stored one. Only a fixed delay enables the delay edit with its
// stored time, and only a play count enables the count edit. Disabled edits show 10 and 1 whatever
// is stored.
TEST_F(MacroPageTest, ShowingAMacroSetsTheRadiosAndEdits) {
    struct Case {
        int delayType, delayTime, playType, playTimes;
        bool delayEnabled;
        std::u16string delayText;
        bool playEnabled;
        std::u16string playText;
    };
    const Case cases[] = {
        {kDelayFixed, 40, kPlayCount, 5, true, u"40", true, u"5"},
        {kDelayNone, 0, kPlayWhileHeld, 5, false, u"10", false, u"1"},
        {kDelayRecorded, 0, kPlayToggle, 1, false, u"10", false, u"1"},
    };
    for (const Case& c : cases) {
        MacroRecord header;
        header.name = u"Shown";
        header.delay_type = c.delayType;
        header.delay_time = c.delayTime;
        header.play_type = c.playType;
        header.play_times = c.playTimes;
        // CreateMacro takes a full header here. Refresh lists the macro and IndexOf finds its row,
        // which is needed because earlier passes added macros too.
        const int id = store.CreateMacro(header);
        page->Refresh();
        const MacroHeaderState shown = page->SelectMacro(page->IndexOf(id)).state.header;
        SCOPED_TRACE(c.delayType);
        EXPECT_EQ(shown.delayType, c.delayType);
        EXPECT_EQ(shown.delayTimeEnabled, c.delayEnabled);
        EXPECT_EQ(shown.delayTime, c.delayText);
        EXPECT_EQ(shown.playType, c.playType);
        EXPECT_EQ(shown.playTimesEnabled, c.playEnabled);
        EXPECT_EQ(shown.playTimes, c.playText);
    }
}

// Radio choices write the header at once. Choosing a fixed delay shows and stores a delay of 10.
TEST_F(MacroPageTest, RadiosWriteTheHeaderAndEnableTheirEdits) {
    const int id = page->NewMacro().newMacros.at(0);
    MacroPageState state = page->ChooseDelayType(kDelayFixed).state;
    EXPECT_TRUE(state.header.delayTimeEnabled);
    EXPECT_EQ(state.header.delayTime, u"10");
    EXPECT_EQ(Header(id).delay_type, kDelayFixed);
    EXPECT_EQ(Header(id).delay_time, 10);

    state = page->ChooseDelayType(kDelayNone).state;
    EXPECT_FALSE(state.header.delayTimeEnabled);
    EXPECT_EQ(Header(id).delay_type, kDelayNone);
    // A disabled edit takes nothing.
    page->EditDelayTime(u"500");
    EXPECT_EQ(Header(id).delay_time, 10);

    state = page->ChoosePlayType(kPlayToggle).state;
    EXPECT_FALSE(state.header.playTimesEnabled);
    EXPECT_EQ(Header(id).play_type, kPlayToggle);
    // Toggle play disables the count edit, so typing 7 leaves play_times at 1.
    page->EditPlayTimes(u"7");
    EXPECT_EQ(Header(id).play_times, 1);

    state = page->ChoosePlayType(kPlayCount).state;
    EXPECT_TRUE(state.header.playTimesEnabled);
    // Back on a play count, the edit shows the stored count, which is still 1.
    EXPECT_EQ(state.header.playTimes, u"1");
    EXPECT_EQ(Header(id).play_type, kPlayCount);
}

// The cases trace the bounds. Delays run from 1 to 10000, an empty delay gives 10 and text that is
// no number gives 1. Counts run from 1 to 999 under device type 101 and from 1 to 255 under 201,
// and an empty count gives 1.
TEST_F(MacroPageTest, EditsAreBoundedAndWrittenBack) {
    struct Case {
        bool delay;  // the delay edit, else the play edit
        int deviceType;
        std::u16string typed;
        std::u16string shown;
        int stored;
    };
    const Case cases[] = {
        {true, 101, u"250", u"250", 250},  {true, 101, u"0", u"1", 1},
        {true, 101, u"-5", u"1", 1},       {true, 101, u"10001", u"10000", 10000},
        {true, 101, u"", u"10", 10},       {true, 101, u"x", u"1", 1},
        {false, 101, u"300", u"300", 300}, {false, 101, u"1000", u"999", 999},
        {false, 101, u"0", u"1", 1},       {false, 101, u"", u"1", 1},
        {false, 201, u"300", u"255", 255}, {false, 201, u"255", u"255", 255},
    };
    const int id = page->NewMacro().newMacros.at(0);
    // A fixed delay enables the delay edit. A new macro already plays by count, so its count edit
    // is enabled too.
    page->ChooseDelayType(kDelayFixed);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        // The device type is set on every pass because the count's upper bound depends on it.
        session.Update([&](DeviceState& s) { s.currentDeviceType = c.deviceType; });
        const MacroHeaderState header =
            (c.delay ? page->EditDelayTime(c.typed) : page->EditPlayTimes(c.typed)).state.header;
        EXPECT_EQ(c.delay ? header.delayTime : header.playTimes, c.shown);
        EXPECT_EQ(c.delay ? Header(id).delay_time : Header(id).play_times, c.stored);
    }
}

// Each insert command puts its rows before the selected row, all with one stamp equal to the
// clock's elapsed milliseconds. A click or a key becomes a down, a 10 ms delay and an up.
TEST_F(MacroPageTest, InsertMenuItemsPutTheirRowsAtTheSelectionWithOneStamp) {
    const std::vector<std::pair<int, std::vector<MacroRow>>> cases = {
        {kInsertLeftClick,
         {ButtonRow(kMacroButtonDown, kMouseLeft, 0), DelayRow(10, 0),
          ButtonRow(kMacroButtonUp, kMouseLeft, 0)}},
        {kInsertMiddleClick,
         {ButtonRow(kMacroButtonDown, kMouseMiddle, 0), DelayRow(10, 0),
          ButtonRow(kMacroButtonUp, kMouseMiddle, 0)}},
        {kInsertRightClick,
         {ButtonRow(kMacroButtonDown, kMouseRight, 0), DelayRow(10, 0),
          ButtonRow(kMacroButtonUp, kMouseRight, 0)}},
        {kInsertKey,
         {KeyRow(kMacroKeyDown, 'A', u"A", 0), DelayRow(10, 0), KeyRow(kMacroKeyUp, 'A', u"A", 0)}},
        {kInsertDelay, {DelayRow(10, 0)}},
    };
    for (const auto& [command, expected] : cases) {
        SCOPED_TRACE(command);
        // Each pass uses a fresh macro with row 1 selected, so the insertion lands between the 500
        // and 600 delays.
        NewMacroWithRows({DelayRow(500, 1), DelayRow(600, 2)});
        page->SelectEvent(1);
        if (command == kInsertKey)
            dialogs.ChooseNextKey(Key('A'));
        // One clock serves every pass and keeps moving forward, so the stamp is compared with
        // Elapsed rather than with 1234.
        time.Advance(std::chrono::milliseconds(1234));
        const MacroPageState state = page->Insert(command).state;

        // Dropping the first and last rows leaves only the inserted ones.
        std::vector<MacroRow> rows(state.events.begin() + 1, state.events.end() - 1);
        ASSERT_EQ(rows.size(), expected.size());
        const int stamp = rows[0].timeStamp;
        EXPECT_EQ(stamp, Elapsed());
        for (MacroRow& row : rows) {
            EXPECT_EQ(row.timeStamp, stamp);
            // The stamps are zeroed so the rows compare equal to expected rows built with stamp 0.
            row.timeStamp = 0;
        }
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(state.events.front(), DelayRow(500, 1));
        EXPECT_EQ(state.events.back(), DelayRow(600, 2));
        // The selection follows the row it was on.
        EXPECT_EQ(state.selectedEvent, static_cast<int>(state.events.size()) - 1);
        // The stored rows match the shown ones, so each insertion is saved.
        EXPECT_EQ(StoredRows(), state.events);
    }
}

// With nothing selected, rows are appended at the end. The key command adds nothing because no key
// is scripted, so its window counts as cancelled.
TEST_F(MacroPageTest, InsertWithoutSelectionAppendsAndACancelledKeyWindowAddsNothing) {
    NewMacroWithRows({DelayRow(500, 1)});
    EXPECT_EQ(page->Insert(kInsertKey).state.events.size(), 1u);  // key window cancelled
    const MacroPageState state = page->Insert(kInsertDelay).state;
    ASSERT_EQ(state.events.size(), 2u);
    EXPECT_EQ(state.events[1].value, 10);
}

// Two insertions made with no clock advance still get different stamps. This matters because edits
// rewrite every row that shares a stamp.
TEST_F(MacroPageTest, InsertionsAtTheSameMomentGetStampsOfTheirOwn) {
    page->NewMacro();
    page->Insert(kInsertLeftClick);
    const MacroPageState state = page->Insert(kInsertRightClick).state;
    ASSERT_EQ(state.events.size(), 6u);
    EXPECT_NE(state.events[0].timeStamp, state.events[3].timeStamp);

    // Changing the first click's button leaves the second click alone.
    page->SelectEvent(0);
    // Button 5 relabels only the rows stamped with the first click, and the second click keeps its
    // RB text.
    const MacroPageState changed = page->ChooseMouseButton(5).state;
    EXPECT_EQ(changed.events[0].text, u"\u2193  Forward");
    EXPECT_EQ(changed.events[3].text, u"\u2193  RB");
}

// The row limit is 200. At 199 rows the menu offers its five items and one delay fits. At 200 rows
// the menu is refused and empty, and the insert reports the full message and stores nothing.
TEST_F(MacroPageTest, InsertIsRefusedPastTwoHundredRows) {
    for (const int rows : {199, 200}) {
        SCOPED_TRACE(rows);
        NewMacroWithRows(std::vector<MacroRow>(rows, DelayRow(10, 1)));
        const MacroMenu menu = page->OpenInsertMenu();
        const MacroPageResult inserted = page->Insert(kInsertDelay);
        if (rows == 199) {
            EXPECT_FALSE(menu.effects.refused);
            EXPECT_EQ(menu.items.size(), 5u);
            EXPECT_EQ(inserted.state.events.size(), 200u);
        } else {
            EXPECT_TRUE(menu.effects.refused);
            EXPECT_TRUE(menu.items.empty());
            EXPECT_EQ(inserted.effects.messages,
                      (std::vector<PageMessage>{{kTextMacroCannotInsert, kTextMacroFull}}));
            EXPECT_EQ(StoredRows().size(), 200u);
        }
    }
}

// A second limit counts input events, not rows. A click adds two events and a delay adds none, so
// these cases put the limit at 101 events.
TEST_F(MacroPageTest, InsertIsRefusedPastTheStreamLimitOfInputEvents) {
    struct Case {
        int keyRows;
        int command;
        bool refused;
    };
    const Case cases[] = {
        {99, kInsertLeftClick, false},  // 101 events fit
        {100, kInsertLeftClick, true},  // 102 would not
        {100, kInsertKey, true},
        {101, kInsertDelay, false},  // a delay sends no event of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyRows);
        std::vector<MacroRow> rows;
        for (int i = 0; i < c.keyRows; ++i)
            rows.push_back(KeyRow(i % 2 ? kMacroKeyUp : kMacroKeyDown, 'A', u"A", i + 1));
        NewMacroWithRows(rows);
        if (c.command == kInsertKey)
            dialogs.ChooseNextKey(Key('B'));
        const MacroPageResult result = page->Insert(c.command);
        EXPECT_EQ(result.effects.refused, c.refused);
        if (c.refused) {
            EXPECT_EQ(result.effects.messages,
                      (std::vector<PageMessage>{{kTextMacroCannotInsert, kTextMacroFull}}));
            // A refused insert leaves the stored rows exactly as they were seeded.
            EXPECT_EQ(StoredRows(), rows);
        } else {
            EXPECT_GT(StoredRows().size(), rows.size());
        }
    }
}

// The editor stays hidden until a row is selected. It then shows a value for delays and keys, and
// the button combo for mouse rows, where kMouseForward is entry 5.
TEST_F(MacroPageTest, EditorShowsTheSelectedRow) {
    NewMacroWithRows({DelayRow(40, 1), KeyRow(kMacroKeyDown, 'A', u"A", 2),
                      ButtonRow(kMacroButtonUp, kMouseForward, 3)});
    EXPECT_FALSE(page->State().editor.shown);

    MacroEventEditor editor = page->SelectEvent(0).state.editor;
    EXPECT_TRUE(editor.shown);
    EXPECT_EQ(editor.type, kEditorDelay);
    EXPECT_TRUE(editor.valueShown);
    EXPECT_EQ(editor.value, u"40");

    editor = page->SelectEvent(1).state.editor;
    EXPECT_EQ(editor.type, kEditorKey);
    EXPECT_EQ(editor.value, u"A");
    EXPECT_EQ(editor.valueHintText, kTextMacroPressKey);

    editor = page->SelectEvent(2).state.editor;
    EXPECT_EQ(editor.type, kEditorMouse);
    EXPECT_FALSE(editor.valueShown);
    EXPECT_TRUE(editor.mouseButtonShown);
    EXPECT_EQ(editor.mouseButton, 5);

    // Switching the type combo to delay offers a 10 ms pause and stores nothing yet.
    editor = page->ChooseEditorType(kEditorDelay).state.editor;
    EXPECT_EQ(editor.value, u"10");
    EXPECT_TRUE(editor.valueShown);
    EXPECT_FALSE(editor.mouseButtonShown);
    // Row 2 is still stored as a button-up row.
    EXPECT_EQ(StoredRows()[2].type, kMacroButtonUp);
}

// Typed delays are clamped to the range 1 to 10000 and shown as the clamped number. They are
// stored with the row's stamp 7 unchanged.
TEST_F(MacroPageTest, DelayValueIsBoundedAndSaved) {
    NewMacroWithRows({DelayRow(40, 7)});
    page->SelectEvent(0);
    for (const auto& [typed, value] :
         std::vector<std::pair<std::u16string, int>>{{u"250", 250}, {u"0", 1}, {u"20000", 10000}}) {
        const MacroPageState state = page->EditEventValue(typed).state;
        EXPECT_EQ(state.editor.value, IntToDecimal(value));
        EXPECT_EQ(StoredRows(), std::vector<MacroRow>{DelayRow(value, 7)});
    }
}

// A button or key change rewrites every row that shares the selected row's stamp. Button 6 turns
// both stamp-5 rows into Backward, and F1 replaces both stamp-6 key rows, while the delays stay as
// they were.
TEST_F(MacroPageTest, MouseButtonAndKeyChangesRewriteTheRowsOfTheirStamp) {
    NewMacroWithRows({ButtonRow(kMacroButtonDown, kMouseLeft, 5), DelayRow(10, 5),
                      ButtonRow(kMacroButtonUp, kMouseLeft, 5), KeyRow(kMacroKeyDown, 'A', u"A", 6),
                      DelayRow(10, 6), KeyRow(kMacroKeyUp, 'A', u"A", 6)});
    page->SelectEvent(2);
    page->ChooseMouseButton(6);
    page->SelectEvent(3);
    page->CaptureEventKey(Key(0x70));  // F1

    const std::vector<MacroRow> expected = {ButtonRow(kMacroButtonDown, kMouseBackward, 5),
                                            DelayRow(10, 5),
                                            ButtonRow(kMacroButtonUp, kMouseBackward, 5),
                                            KeyRow(kMacroKeyDown, 0x70, u"F1", 6),
                                            DelayRow(10, 6),
                                            KeyRow(kMacroKeyUp, 0x70, u"F1", 6)};
    EXPECT_EQ(page->State().events, expected);
    EXPECT_EQ(StoredRows(), expected);
    // Row text is an arrow, two spaces and the name, with a down arrow for a press and an up arrow
    // for a release.
    EXPECT_EQ(expected[0].text, u"\u2193  Backward");
    EXPECT_EQ(expected[5].text, u"\u2191  F1");
    EXPECT_EQ(page->State().editor.value, u"F1");

    // The combo offers no wheel items, and a key from another device is no key.
    page->SelectEvent(0);
    page->ChooseMouseButton(7);
    page->SelectEvent(3);
    KeyEvent mouse = Key('B');
    mouse.device = InputDevice::OtherHid;
    page->CaptureEventKey(mouse);
    // The stored rows still equal the expected ones after both ignored changes.
    EXPECT_EQ(StoredRows(), expected);
}

// Each move keeps the moved row selected and saves. Up and down step one place and stop at the
// ends, top and bottom jump, and clear empties the list and selects -1.
TEST_F(MacroPageTest, MovesKeepTheRowSelectedAndSave) {
    const MacroRow a = DelayRow(1, 1), b = DelayRow(2, 2), c = DelayRow(3, 3), d = DelayRow(4, 4);
    struct Case {
        int selected;
        int command;
        std::vector<MacroRow> rows;
        int selectedAfter;
    };
    const Case cases[] = {
        {1, kMoveUp, {b, a, c, d}, 0},    {0, kMoveUp, {a, b, c, d}, 0},
        {1, kMoveDown, {a, c, b, d}, 2},  {3, kMoveDown, {a, b, c, d}, 3},
        {2, kMoveToTop, {c, a, b, d}, 0}, {1, kMoveToBottom, {a, c, d, b}, 3},
        {2, kMoveClear, {}, -1},
    };
    for (const Case& k : cases) {
        // The trace names the selected row and the command, since one body runs every case.
        SCOPED_TRACE(::testing::Message() << k.selected << " " << k.command);
        NewMacroWithRows({a, b, c, d});
        page->SelectEvent(k.selected);
        const MacroPageState state = page->Move(k.command).state;
        EXPECT_EQ(state.events, k.rows);
        EXPECT_EQ(state.selectedEvent, k.selectedAfter);
        EXPECT_EQ(StoredRows(), k.rows);
    }
}

// Deleting removes the selected row, hides the editor and saves. Clearing empties both the page
// and the store.
TEST_F(MacroPageTest, DeleteEventAndClearSave) {
    const MacroRow a = DelayRow(1, 1), b = DelayRow(2, 2), c = DelayRow(3, 3);
    NewMacroWithRows({a, b, c});
    page->SelectEvent(1);
    MacroPageState state = page->DeleteEvent().state;
    EXPECT_EQ(state.events, (std::vector<MacroRow>{a, c}));
    EXPECT_FALSE(state.editor.shown);
    EXPECT_EQ(StoredRows(), (std::vector<MacroRow>{a, c}));

    state = page->ClearEvents().state;
    EXPECT_TRUE(state.events.empty());
    EXPECT_TRUE(StoredRows().empty());
}

// Without a macro the menu holds only the two imports. Once a macro exists and is selected, the
// two exports join them, each item with its command id.
TEST_F(MacroPageTest, ListMenuOffersTheExportsOnlyWithASelection) {
    EXPECT_EQ(page->OpenListMenu().items,
              (std::vector<MenuItem>{{kMacroMenuImport, 26}, {kMacroMenuImportAll, 410}}));
    page->NewMacro();
    EXPECT_EQ(page->OpenListMenu().items, (std::vector<MenuItem>{{kMacroMenuImport, 26},
                                                                 {kMacroMenuExport, 27},
                                                                 {kMacroMenuImportAll, 410},
                                                                 {kMacroMenuExportAll, 411}}));
}

// A single exported macro must match the reference file byte for byte. Importing it back adds a
// second macro with the same name, rows and delay time, and the selection stays on the first
// macro.
TEST_F(MacroPageTest, MacroFileExportMatchesTheReferenceAndImportsBack) {
    MacroRecord header;
    header.name = u"Custom 1";
    header.play_type = 2;
    header.play_times = 5;
    header.delay_type = 2;
    header.delay_time = 40;
    const int id = store.CreateMacro(header);
    ASSERT_TRUE(store.ReplaceMacroEvents(
        id, EventsFromRows(id, {KeyRow(kMacroKeyDown, 'A', u"A", 1001), DelayRow(50, 1001),
                                KeyRow(kMacroKeyUp, 'A', u"A", 1002)})));
    page->Refresh();
    page->SelectMacro(0);

    const std::string file = dir.Path() + "one.xml";
    dialogs.ChooseNextFile(file);
    const MacroPageResult exported = page->RunListMenu(kMacroMenuExport);
    EXPECT_EQ(exported.fileDone, std::optional<bool>(true));
    // FileDialogs records the kind of each file dialog opened, here one for a single macro.
    EXPECT_EQ(dialogs.FileDialogs(), std::vector<ExchangeFileKind>{ExchangeFileKind::Macro});
    EXPECT_EQ(TempDir::ReadFile(file), ReferenceFile("macro.xml"));

    dialogs.ChooseNextFile(file);
    const MacroPageResult imported = page->RunListMenu(kMacroMenuImport);
    ASSERT_EQ(imported.newMacros.size(), 1u);
    ASSERT_EQ(imported.state.macros.size(), 2u);
    EXPECT_EQ(imported.state.macros[1].name, u"Custom 1");
    EXPECT_EQ(imported.state.selectedMacro, 0);
    page->SelectMacro(1);
    EXPECT_EQ(page->State().events, RowsOf(id));
    EXPECT_EQ(page->State().header.delayTime, u"40");
}

// Importing the reference collection into an empty list adds three macros, the third shown as
// Custom 2. Exporting all with macro 1 selected writes the same bytes back.
TEST_F(MacroPageTest, CollectionImportsIntoAnEmptyListAndExportsTheSameFile) {
    const std::string reference =
        std::string(QUILLORA_SOURCE_DIR) + "/tests/data/exchange/macro_collection.xml";
    dialogs.ChooseNextFile(reference);
    const MacroPageResult imported = page->RunListMenu(kMacroMenuImportAll);
    EXPECT_EQ(imported.fileDone, std::optional<bool>(true));
    ASSERT_EQ(imported.newMacros.size(), 3u);
    EXPECT_EQ(imported.state.macros[2].name, u"Custom 2");  // "自定义 2" in English

    page->SelectMacro(1);
    const std::string file = dir.Path() + "all.xml";
    dialogs.ChooseNextFile(file);
    EXPECT_EQ(page->RunListMenu(kMacroMenuExportAll).fileDone, std::optional<bool>(true));
    EXPECT_EQ(TempDir::ReadFile(file), ReferenceFile("macro_collection.xml"));
}

TEST_F(MacroPageTest, FileCommandsReportCancelAndUnreadableFiles) {
    page->NewMacro();
    // Cancelled dialogs end the command without a result.
    EXPECT_FALSE(page->RunListMenu(kMacroMenuImport).fileDone.has_value());
    EXPECT_FALSE(page->RunListMenu(kMacroMenuExportAll).fileDone.has_value());

    // An unreadable file gives false and leaves the single macro alone. A target inside a folder
    // that does not exist gives false on export.
    dialogs.ChooseNextFile(dir.Path() + "missing.xml");
    const MacroPageResult missing = page->RunListMenu(kMacroMenuImport);
    EXPECT_EQ(missing.fileDone, std::optional<bool>(false));
    EXPECT_EQ(missing.state.macros.size(), 1u);

    dialogs.ChooseNextFile(dir.Path() + "no/such/folder/out.xml");
    EXPECT_EQ(page->RunListMenu(kMacroMenuExport).fileDone, std::optional<bool>(false));
}

}  // namespace
}  // namespace quillora::testing
