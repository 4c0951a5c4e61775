// Recording a macro from key events in each delay mode, with time moved by hand.

#include "pages/MacroPageFixture.h"

namespace quillora::testing {
namespace {

using std::chrono::milliseconds;

class MacroRecordingTest : public MacroPageTest {
  protected:
    // A new macro in `delayType` mode (fixed mode with `fixedDelay`), recording.
    void StartRecording(int delayType, const std::u16string& fixedDelay = u"10") {
        // The order matters: the delay type is chosen before the delay time is edited, and the
        // delay time is edited only in fixed mode. The ASSERT here returns only from this helper,
        // not from the calling test.
        page->NewMacro();
        page->ChooseDelayType(delayType);
        if (delayType == kDelayFixed)
            page->EditDelayTime(fixedDelay);
        ASSERT_TRUE(page->ToggleRecording().state.recording);
    }
    // A key pressed `after` ms after the previous call.
    MacroPageResult Press(int code, int after, bool released = false) {
        // Moving the hand-set clock first makes `after` the gap the page measures since the
        // previous key. For example, Press('A', 100) followed by Press('A', 40000, true) gives a
        // 40000 ms gap.
        time.Advance(milliseconds(after));
        return page->RecordKey(Key(code, released));
    }
    // The rows with their stamps cleared, for comparing contents.
    static std::vector<MacroRow> Unstamped(std::vector<MacroRow> rows) {
        // Stamps come from a running counter rather than from the key data, so rows are compared
        // with stamps cleared and stamps are checked separately.
        for (MacroRow& row : rows)
            row.timeStamp = 0;
        return rows;
    }
    // These rows are built with stamp 0 so that they compare equal to Unstamped output.
    static MacroRow Down(int code) { return KeyRow(kMacroKeyDown, code, KeyName(code), 0); }
    static MacroRow Up(int code) { return KeyRow(kMacroKeyUp, code, KeyName(code), 0); }
};

// No NewMacro has run, so no macro is selected and the record button is refused with the
// select-first message.
TEST_F(MacroRecordingTest, RecordingNeedsASelectedMacro) {
    const MacroPageResult result = page->ToggleRecording();
    EXPECT_TRUE(result.effects.refused);
    EXPECT_EQ(result.effects.messages,
              (std::vector<PageMessage>{{kTextMacroRecord, kTextMacroSelectFirst}}));
    EXPECT_FALSE(result.state.recording);
}

// Traced here: the 40000 ms gap is stored as a 31000 ms delay row. The zero gap before B adds no
// row. The 700 ms between the last key and the stop becomes a closing delay that is shown but not
// stored.
TEST_F(MacroRecordingTest, RecordedDelaysAreCappedAndTheClosingDelayWaitsForTheNextSave) {
    StartRecording(kDelayRecorded);
    const MacroPageState recording = page->State();
    EXPECT_EQ(recording.recordButtonText, kTextMacroStopRecording);

    Press('A', 100);
    Press('A', 40000, true);  // a 40 s pause
    Press('B', 0);            // at the same moment: no pause row
    Press('B', 120, true);
    time.Advance(milliseconds(700));
    const MacroPageState stopped = page->ToggleRecording().state;

    // `recorded` is what the store holds right after the stop, and `shown` adds the closing 700 ms
    // delay that the list displays.
    const std::vector<MacroRow> recorded = {Down('A'), DelayRow(31000, 0), Up('A'),
                                            Down('B'), DelayRow(120, 0),   Up('B')};
    std::vector<MacroRow> shown = recorded;
    shown.push_back(DelayRow(700, 0));
    EXPECT_FALSE(stopped.recording);
    EXPECT_EQ(stopped.recordButtonText, kTextMacroRecord);
    EXPECT_EQ(Unstamped(stopped.events), shown);
    EXPECT_EQ(Unstamped(StoredRows()), recorded);

    // Every row took the next value of the counter that started at the record button.
    const int start = 0;
    // With seven shown rows and a start of 0, the stamps run 1 through 7 with no gaps, including
    // the closing delay.
    for (size_t i = 0; i < stopped.events.size(); ++i)
        EXPECT_EQ(stopped.events[i].timeStamp, start + static_cast<int>(i) + 1);

    // The next change stores the closing delay with the rest.
    page->SelectEvent(0);
    page->Move(kMoveDown);
    page->Move(kMoveUp);
    EXPECT_EQ(Unstamped(StoredRows()), shown);
}

// In fixed mode the real gaps, 5 ms and 3000 ms here, are ignored and every delay row is the typed
// 40 ms. One more 40 ms delay follows the last key when recording stops.
TEST_F(MacroRecordingTest, FixedDelaysGoBetweenEventsAndAtTheEnd) {
    StartRecording(kDelayFixed, u"40");
    Press('A', 5);
    Press('A', 3000, true);
    page->ToggleRecording();
    EXPECT_EQ(Unstamped(page->State().events),
              (std::vector<MacroRow>{Down('A'), DelayRow(40, 0), Up('A'), DelayRow(40, 0)}));

    // A list that already has rows gets the fixed delay before the first recorded key.
    page->ToggleRecording();
    // The second recording starts on a list that already ends with a delay. The expected result
    // still gets another 40 ms before C and a closing 40 ms after it.
    Press('C', 5);
    page->ToggleRecording();
    EXPECT_EQ(Unstamped(page->State().events),
              (std::vector<MacroRow>{Down('A'), DelayRow(40, 0), Up('A'), DelayRow(40, 0),
                                     DelayRow(40, 0), Down('C'), DelayRow(40, 0)}));
}

TEST_F(MacroRecordingTest, WithoutDelaysOnlyTheKeysAreRecorded) {
    StartRecording(kDelayNone);
    Press(0xA1, 5);  // right Shift
    Press(0xA1, 900, true);
    page->ToggleRecording();
    EXPECT_EQ(Unstamped(page->State().events), (std::vector<MacroRow>{Down(0xA1), Up(0xA1)}));
    // The row text is the down-arrow character, two spaces, then the key name.
    EXPECT_EQ(page->State().events[0].text, u"\u2193  RShift");
    EXPECT_EQ(Unstamped(StoredRows()), Unstamped(page->State().events));
}

// One event has an emptied name and the other comes from a non-mouse device. Neither adds a row.
TEST_F(MacroRecordingTest, EventsWithoutANameOrFromOtherDevicesAreIgnored) {
    StartRecording(kDelayNone);
    KeyEvent unnamed = Key('A');
    unnamed.name.clear();
    KeyEvent other = Key('A');
    other.device = InputDevice::OtherHid;
    page->RecordKey(unnamed);
    page->RecordKey(other);
    EXPECT_TRUE(page->State().events.empty());
}

// Each delay mode is filled with short 5 ms gaps until recording stops by itself. The loop stops
// at 40 presses so the test cannot spin if the limit never triggers.
TEST_F(MacroRecordingTest, ThirtyRowsStopTheRecordingWithTheMessage) {
    struct Case {
        int delayType;
        int pause;
    };
    for (const Case c : {Case{kDelayNone, 5}, Case{kDelayRecorded, 5}, Case{kDelayFixed, 5}}) {
        SCOPED_TRACE(c.delayType);
        StartRecording(c.delayType);
        MacroPageResult last;
        int presses = 0;
        while (page->State().recording && presses < 40) {
            // Odd-numbered presses are releases, so the keys alternate between down and up.
            last = Press('K', c.pause, presses % 2 == 1);
            ++presses;
        }
        EXPECT_FALSE(last.state.recording);
        EXPECT_EQ(last.effects.messages,
                  (std::vector<PageMessage>{{kTextMacroRecording, kTextMacroFull}}));
        EXPECT_FALSE(last.effects.refused);
        EXPECT_EQ(StoredRows().size(), 30u);
        // Keys after the stop are not recorded.
        Press('K', c.pause);
        EXPECT_EQ(StoredRows().size(), 30u);
        // The shown list may hold one row more than the 30 stored rows, leaving room for a closing
        // delay that is shown but not stored.
        EXPECT_LE(page->State().events.size(), 31u);
    }
}

// The macro starts with 101 rows, and even the first recorded key is refused. That refusal ends
// recording and leaves the stored rows untouched.
TEST_F(MacroRecordingTest, AKeyPastTheStreamLimitIsRefusedAndEndsTheRecording) {
    std::vector<MacroRow> rows;
    for (int i = 0; i < 101; ++i)
        rows.push_back(KeyRow(i % 2 ? kMacroKeyUp : kMacroKeyDown, 'A', u"A", 1));
    NewMacroWithRows(rows);
    page->ChooseDelayType(kDelayNone);
    ASSERT_TRUE(page->ToggleRecording().state.recording);

    const MacroPageResult result = Press('B', 5);
    EXPECT_TRUE(result.effects.refused);
    EXPECT_EQ(result.effects.messages,
              (std::vector<PageMessage>{{kTextMacroCannotInsert, kTextMacroFull}}));
    EXPECT_FALSE(result.state.recording);
    EXPECT_EQ(StoredRows(), rows);
}

// Each of these calls is expected to be ignored while recording is on. The play type stays
// kPlayCount, the value the test expects the new macro to have.
TEST_F(MacroRecordingTest, OtherControlsDoNothingWhileRecording) {
    StartRecording(kDelayNone);
    Press('A', 5);
    const MacroPageState before = page->State();
    page->NewMacro();
    page->DeleteMacro();
    page->Insert(kInsertDelay);
    page->ClearEvents();
    page->ChoosePlayType(kPlayToggle);
    EXPECT_EQ(page->State().macros.size(), before.macros.size());
    EXPECT_EQ(page->State().events, before.events);
    EXPECT_EQ(page->State().header.playType, kPlayCount);
    EXPECT_TRUE(page->State().recording);
}

// The counter continues from the largest existing stamp, so 5000 leads to 5001 for the first
// recorded row.
TEST_F(MacroRecordingTest, RecordedStampsFollowTheHighestStampAlreadyInTheList) {
    NewMacroWithRows({DelayRow(10, 5000)});
    page->ChooseDelayType(kDelayNone);
    page->ToggleRecording();
    Press('A', 5);
    EXPECT_EQ(page->State().events.back().timeStamp, 5001);
}

}  // namespace
}  // namespace quillora::testing
