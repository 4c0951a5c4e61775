// The DPI and performance page against the real worker and the simulated mouse (sensor
// 25, rate capability 7). After SetUp's read the mouse has four levels with level 1
// active.

#include <functional>
#include <string>

#include "pages/DpiPage.h"
#include "pages/DpiRules.h"
#include "pages/PageFixture.h"
#include "pages/PaletteModel.h"
#include "protocol/Sensor.h"

namespace quillora::testing {
namespace {

// Fixture over PageTest. SetUp checks that the simulated mouse starts with four levels and level 1
// active, then keeps the first Refresh in view0, so tests can compare against those starting
// values.
class DpiPageTest : public PageTest {
  protected:
    void SetUp() override {
        PageTest::SetUp();
        // Stops here when the base SetUp failed fatally, since every check below reads what it
        // prepared.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(IntSetting("dpi_count"), 4);
        ASSERT_EQ(IntSetting("dpi_index"), 1);
        view0 = page.Refresh();
    }

    // Store key of a level's DPI value; level 2 gives dpi_group2_value.
    std::string LevelKey(int level) { return "dpi_group" + std::to_string(level) + "_value"; }
    // The level's DPI as the mouse holds it.
    int MouseLevelCode(int level) {
        const sim::MouseSettings m = Mouse();
        // Each level takes four bytes of dpi_levels. The code is the first byte plus 256 times the
        // second, so level 2 reads bytes 8 and 9.
        return m.dpi_levels[4 * level] + 256 * m.dpi_levels[4 * level + 1];
    }

    // One page per test, so calls within a test act on the same page; view0 is filled in SetUp.
    DpiPage page{pages};
    DpiPageView view0;
};

// Count, index, values and colours come from the store and are echoed in the session. For sensor
// 25 the slider has 174 positions up to 30000, and its position follows the active level's value.
TEST_F(DpiPageTest, RefreshShowsTheStoreAndTheMousesLevels) {
    EXPECT_EQ(view0.levelCount, 4);
    EXPECT_EQ(view0.selectedLevel, 1);
    EXPECT_EQ(session.Snapshot().shownDpiCount, 4);
    EXPECT_EQ(session.Snapshot().shownDpiIndex, 1);
    EXPECT_EQ(view0.levels[2].value, IntSetting("dpi_group2_value"));
    EXPECT_EQ(view0.levels[6].colour, static_cast<std::uint32_t>(IntSetting("dpi_group6_rgb")));
    EXPECT_EQ(view0.sliderPosition, DpiToSliderPosition(25, view0.levels[1].value));
    EXPECT_EQ(view0.slider.positions, 174);
    EXPECT_EQ(view0.slider.maxText, u"30000");

    EXPECT_EQ(view0.responseTime, IntSetting("button_respondtime"));
}

// Captions show the stored value divided by six as minutes: 30 is 5 min, 10 is listed as 1.7 min
// and 255 as 42.5 min.
TEST_F(DpiPageTest, LightOffListShowsWhatTheMouseHolds) {
    struct Case {
        int stored;
        std::vector<std::u16string> captions;
        int selected;
    };
    const std::vector<Case> cases = {
        {30, {u"1 min", u"2 min", u"5 min", u"10 min", u"20 min", u"30 min"}, 2},
        // A value none of the choices gives is listed in its place, in order.
        {10, {u"1 min", u"1.7 min", u"2 min", u"5 min", u"10 min", u"20 min", u"30 min"}, 1},
        {255, {u"1 min", u"2 min", u"5 min", u"10 min", u"20 min", u"30 min", u"42.5 min"}, 6},
        // Nothing (0) stays unselected rather than becoming a choice.
        {0, {u"1 min", u"2 min", u"5 min", u"10 min", u"20 min", u"30 min"}, -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StoreNumber(pages, "sleep_light", c.stored));
        const DpiPageView view = page.Refresh();
        std::vector<std::u16string> captions;
        for (const DpiListItem& item : view.lightOffItems)
            captions.push_back(item.caption);
        EXPECT_EQ(captions, c.captions) << c.stored;
        EXPECT_EQ(view.selectedLightOff.value_or(-1), c.selected) << c.stored;
        // Only a selected entry (not -1) can be checked against the stored number.
        if (c.selected >= 0) {
            EXPECT_EQ(view.lightOffItems[std::size_t(c.selected)].data, c.stored);
        }
    }
}

// With four levels, index 5 lies outside them, so Refresh selects level 0 and the session shows 0.
TEST_F(DpiPageTest, StoredIndexOutsideTheLevelsSelectsTheFirst) {
    ASSERT_TRUE(StoreNumber(pages, "dpi_index", 5));
    const DpiPageView view = page.Refresh();
    EXPECT_EQ(view.selectedLevel, 0);
    EXPECT_EQ(session.Snapshot().shownDpiIndex, 0);
}

// Capability 7 offers seven rates ending at 8000Hz, while 4 and 5 offer four ending at 1000Hz.
// Code 16 is not in the four-rate list of capability 4, so nothing is selected.
TEST_F(DpiPageTest, ReportRatesFollowTheCapability) {
    struct Case {
        int capability;
        std::size_t items;
        int storedCode;
        std::optional<int> selected;
    };
    for (const Case c :
         {Case{7, 7, 64, 6}, Case{7, 7, 16, 4}, Case{4, 4, 16, std::nullopt}, Case{5, 4, 8, 0}}) {
        session.Update([&](DeviceState& s) { s.reportRateCapability = c.capability; });
        ASSERT_TRUE(StoreNumber(pages, "report_rate", c.storedCode));
        const DpiPageView view = page.Refresh();
        EXPECT_EQ(view.reportRates.size(), c.items) << c.capability;
        EXPECT_EQ(view.selectedRate, c.selected) << c.capability;
        EXPECT_EQ(view.reportRates.back().caption, c.items == 7 ? u"8000Hz" : u"1000Hz");
    }
    // Only what is offered can be chosen.
    const PageEffects refused = page.ReportRateChosen(32);
    // The loop leaves capability 5, whose list lacks code 32. The choice is therefore refused and
    // report_rate keeps the 8 from the last case.
    EXPECT_TRUE(refused.refused);
    EXPECT_TRUE(refused.queuedTasks.empty());
    EXPECT_EQ(IntSetting("report_rate"), 8);
}

// One chosen rate is stored under both the cable and the wireless key, written by a single task
// and shown with the save indicator.
TEST_F(DpiPageTest, ReportRateChosenAndResetReachTheMouse) {
    PageEffects effects = page.ReportRateChosen(2);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(effects.queuedTasks, std::vector<int>{kTaskWriteReportRate});
    EXPECT_TRUE(effects.saveIndicator);
    EXPECT_EQ(Setting("report_rate"), u"2");
    EXPECT_EQ(Setting("report_rate_wireless"), u"2");
    EXPECT_EQ(Mouse().report_rate, 2);

    // The description's default is 1000 Hz.
    const DpiRateResult reset = page.ReportRateReset();
    // The reset stores code 1 under both keys, writes it and returns the index to select in the
    // offered list.
    ASSERT_TRUE(Drain());
    EXPECT_EQ(reset.effects.queuedTasks, std::vector<int>{kTaskWriteReportRate});
    EXPECT_EQ(reset.selectedRate, 3);
    EXPECT_EQ(Setting("report_rate"), u"1");
    EXPECT_EQ(Setting("report_rate_wireless"), u"1");
    EXPECT_EQ(Mouse().report_rate, 1);
}

// Clicking level 3 stores it as the index, writes the levels and returns its slider position.
// dpi_selection becomes 0x34: the active level in the high nibble and the count in the low one.
// The values 0x24, 0x12 and 0x16 below follow the same rule.
TEST_F(DpiPageTest, ClickingAnotherLevelMakesItActive) {
    const DpiLevelResult result = page.LevelClicked(3);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(result.effects.queuedTasks, std::vector<int>{kTaskWriteDpiLevels});
    EXPECT_EQ(result.effects.dpiNotice, IntSetting("dpi_group3_value"));
    EXPECT_TRUE(result.effects.saveIndicator);
    EXPECT_EQ(result.sliderPosition, DpiToSliderPosition(25, IntSetting("dpi_group3_value")));
    EXPECT_EQ(IntSetting("dpi_index"), 3);
    EXPECT_EQ(session.Snapshot().shownDpiIndex, 3);
    EXPECT_EQ(Mouse().dpi_selection, 0x34);

    // The active level again, or by the selection notice: nothing to send.
    EXPECT_TRUE(page.LevelClicked(3).effects.queuedTasks.empty());
    // The notice skips the write for the level already active. For another level it queues the
    // same write as a click and updates the shown index.
    EXPECT_TRUE(page.LevelSelectionNotified(3).effects.queuedTasks.empty());
    const DpiLevelResult notified = page.LevelSelectionNotified(0);
    EXPECT_EQ(notified.effects.queuedTasks, std::vector<int>{kTaskWriteDpiLevels});
    EXPECT_EQ(session.Snapshot().shownDpiIndex, 0);

    // A level that is not shown.
    const DpiLevelResult hidden = page.LevelClicked(4);
    // Level 4 is past the count of 4, so it is refused and the index stays at 0 from the notice.
    EXPECT_TRUE(hidden.effects.refused);
    EXPECT_TRUE(hidden.effects.queuedTasks.empty());
    EXPECT_EQ(IntSetting("dpi_index"), 0);
}

// Editing the active level brings 12345 to 12300 and writes once, with neither notice nor save
// indicator. The mouse then holds DpiToDeviceCode of the new value.
TEST_F(DpiPageTest, EditingTheActiveLevelWritesOnceWithoutNotice) {
    const DpiLevelResult result = page.LevelValueEdited(1, 12345);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(result.value, 12300);
    EXPECT_EQ(result.effects.queuedTasks, std::vector<int>{kTaskWriteDpiLevels});
    EXPECT_FALSE(result.effects.dpiNotice.has_value());
    EXPECT_FALSE(result.effects.saveIndicator);
    EXPECT_EQ(IntSetting("dpi_group1_value"), 12300);
    EXPECT_EQ(result.sliderPosition, DpiToSliderPosition(25, 12300));
    EXPECT_EQ(MouseLevelCode(1), DpiToDeviceCode(25, 12300));
}

TEST_F(DpiPageTest, EditingAnotherLevelMakesItActive) {
    // 99999 is held to the sensor's 30000. Editing a level that isn't active queues two level
    // writes, shows the notice and makes level 2 active, hence 0x24.
    const DpiLevelResult result = page.LevelValueEdited(2, 99999);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(result.value, 30000);
    EXPECT_EQ(result.effects.queuedTasks,
              (std::vector<int>{kTaskWriteDpiLevels, kTaskWriteDpiLevels}));
    EXPECT_EQ(result.effects.dpiNotice, 30000);
    EXPECT_TRUE(result.effects.saveIndicator);
    EXPECT_EQ(IntSetting("dpi_group2_value"), 30000);
    EXPECT_EQ(IntSetting("dpi_index"), 2);
    EXPECT_EQ(session.Snapshot().shownDpiIndex, 2);
    EXPECT_EQ(Mouse().dpi_selection, 0x24);
    EXPECT_EQ(MouseLevelCode(2), DpiToDeviceCode(25, 30000));
}

// With showDpiTips off the click still writes, but no notice value is returned.
TEST_F(DpiPageTest, NoticeFollowsTheDescription) {
    description.Update([](DeviceDescription& d) { d.showDpiTips = false; });
    const DpiLevelResult result = page.LevelClicked(2);
    EXPECT_EQ(result.effects.queuedTasks, std::vector<int>{kTaskWriteDpiLevels});
    EXPECT_FALSE(result.effects.dpiNotice.has_value());
}

TEST_F(DpiPageTest, LevelColourFromThePaletteOrCancelled) {
    const std::uint32_t colour = MakeColour(0x12, 0x34, 0x56);
    // The scripted dialog returns this colour on its next opening. ColourStarts records what the
    // palette opened with, which is the level's current colour.
    dialogs.ChooseNextColour(colour);
    const DpiColourResult chosen = page.LevelColourClicked(2);
    ASSERT_TRUE(Drain());
    EXPECT_FALSE(chosen.cancelled);
    EXPECT_EQ(dialogs.ColourStarts(),
              std::vector<std::uint32_t>{static_cast<std::uint32_t>(view0.levels[2].colour)});
    EXPECT_EQ(chosen.effects.queuedTasks, std::vector<int>{kTaskWriteDpiColors});
    EXPECT_EQ(chosen.effects.dpiNotice, view0.levels[2].value);
    EXPECT_EQ(IntSetting("dpi_group2_rgb"), static_cast<int>(colour));
    const sim::MouseSettings mouse = Mouse();
    // Colours take three bytes per level, so level 2 lands in bytes 6 to 8 in the order given to
    // MakeColour.
    EXPECT_EQ(mouse.dpi_colors[6], 0x12);
    EXPECT_EQ(mouse.dpi_colors[7], 0x34);
    EXPECT_EQ(mouse.dpi_colors[8], 0x56);
    // The active level stays.
    EXPECT_EQ(IntSetting("dpi_index"), 1);

    // Closing the palette gives 0: nothing changes.
    const DpiColourResult cancelled = page.LevelColourClicked(0);
    // With no colour scripted the palette returns 0, read as a cancel: no task, and level 0's
    // stored colour is unchanged.
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.effects.queuedTasks.empty());
    EXPECT_EQ(IntSetting("dpi_group0_rgb"), static_cast<int>(view0.levels[0].colour));
}

// Position 165 maps to 21000 for sensor 25. Dragging stores it on the active level at once, but
// nothing is sent until release, which queues one level write.
TEST_F(DpiPageTest, SliderStoresWhileDraggingAndWritesOnRelease) {
    const DpiSliderResult moved = page.SliderMoved(165);
    EXPECT_EQ(moved.level, 1);
    EXPECT_EQ(moved.value, 21000);
    EXPECT_TRUE(moved.effects.queuedTasks.empty());
    EXPECT_EQ(IntSetting("dpi_group1_value"), 21000);

    const PageEffects released = page.SliderReleased();
    ASSERT_TRUE(Drain());
    EXPECT_EQ(released.queuedTasks, std::vector<int>{kTaskWriteDpiLevels});
    EXPECT_TRUE(released.saveIndicator);
    EXPECT_EQ(MouseLevelCode(1), DpiToDeviceCode(25, 21000));
}

// Shrinking to 2 levels while level 3 is active moves the active level to the last one kept, level
// 1 (0x12). Growing to 6 keeps level 1 (0x16) and makes level 4 clickable again. Counts 7 and 0
// are refused.
TEST_F(DpiPageTest, CountBelowTheActiveLevelMakesTheLastLevelActive) {
    page.LevelClicked(3);
    const DpiCountResult result = page.CountChosen(2);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(result.levels.size(), 2u);
    EXPECT_EQ(result.selectedLevel, 1);
    EXPECT_EQ(result.effects.queuedTasks, std::vector<int>{kTaskWriteDpiLevels});
    EXPECT_EQ(IntSetting("dpi_count"), 2);
    EXPECT_EQ(IntSetting("dpi_index"), 1);
    EXPECT_EQ(session.Snapshot().shownDpiCount, 2);
    EXPECT_EQ(session.Snapshot().shownDpiIndex, 1);
    EXPECT_EQ(Mouse().dpi_selection, 0x12);

    // More levels keep the active one; level 4 is offered again.
    const DpiCountResult grown = page.CountChosen(6);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(grown.selectedLevel, 1);
    EXPECT_EQ(Mouse().dpi_selection, 0x16);
    EXPECT_FALSE(page.LevelClicked(4).effects.refused);

    EXPECT_TRUE(page.CountChosen(7).effects.refused);
    EXPECT_TRUE(page.CountChosen(0).effects.refused);
}

TEST_F(DpiPageTest, ApplyAndResetAfterTheQuestion) {
    // Apply queues the level write without asking anything.
    EXPECT_EQ(page.Apply().queuedTasks, std::vector<int>{kTaskWriteDpiLevels});

    ASSERT_TRUE(StoreNumber(pages, "dpi_group0_value", 5000));
    // With no answer scripted, the question comes back negative and nothing is queued, but its
    // title and text are recorded.
    const PageEffects cancelled = page.ResetToDefaults();
    EXPECT_TRUE(cancelled.queuedTasks.empty());
    EXPECT_EQ(
        dialogs.Questions(),
        (std::vector<ScriptedPageDialogs::Question>{{kTextDpiResetTitle, kTextDpiResetQuestion}}));

    // Once accepted, one reset task replaces the changed level with the description's defaults,
    // and the mouse's low nibble shows the count of six.
    dialogs.AnswerNext(true);
    const PageEffects reset = page.ResetToDefaults();
    ASSERT_TRUE(Drain());
    EXPECT_EQ(reset.queuedTasks, std::vector<int>{kTaskResetDpiToDefaults});
    EXPECT_TRUE(reset.saveIndicator);
    // The description's levels: six, the first 400.
    EXPECT_EQ(IntSetting("dpi_group0_value"), 400);
    EXPECT_EQ(IntSetting("dpi_count"), 6);
    EXPECT_EQ(Mouse().dpi_selection & 0x0F, 6);
}

// The sensor, light-off, motion and response-time controls: what each stores, which
// write it queues and what the mouse holds afterwards.
TEST_F(DpiPageTest, PerformanceControlsStoreAndWrite) {
    // Each case gives an action, the store key and text it must leave, the single task it must
    // queue and a check on the mouse's settings after draining.
    struct Case {
        const char* name;
        std::function<PageEffects()> act;
        const char* key;
        const char16_t* stored;
        int task;
        std::function<bool(const sim::MouseSettings&)> mouseHolds;
    };
    // Lift-off and the sensor boxes share the sensor-options write. The three boxes are stored as
    // one number in sensor_flag and reach the mouse as two switch bytes. Light-off, the motion
    // options and response time share the power-options write, each in its own power byte.
    const Case cases[] = {
        {"lift-off 2.0mm", [&] { return page.LiftOffChosen(true); }, "liftoff_height", u"2",
         kTaskWriteSensorOptions, [](const auto& m) { return m.liftoff_height == 2; }},
        {"lift-off 1.0mm", [&] { return page.LiftOffChosen(false); }, "liftoff_height", u"1",
         kTaskWriteSensorOptions, [](const auto& m) { return m.liftoff_height == 1; }},
        {"sensor boxes", [&] { return page.SensorOptionsToggled(true, false, true); },
         "sensor_flag", u"20", kTaskWriteSensorOptions,
         [](const auto& m) { return m.sensor_switches[0] == 0 && m.sensor_switches[1] == 1; }},
        {"sensor box 2", [&] { return page.SensorOptionsToggled(false, true, false); },
         "sensor_flag", u"8", kTaskWriteSensorOptions,
         [](const auto& m) { return m.sensor_switches[0] == 1 && m.sensor_switches[1] == 0; }},
        {"light-off 10 min", [&] { return page.LightOffChosen(60); }, "sleep_light", u"60",
         kTaskWritePowerOptions, [](const auto& m) { return m.power[0] == 60; }},
        {"wake up off", [&] { return page.MotionOptionToggled(MotionOption::WakeUp, false); },
         "move_wakeup", u"0", kTaskWritePowerOptions,
         [](const auto& m) { return m.power[1] == 0; }},
        {"close light on", [&] { return page.MotionOptionToggled(MotionOption::CloseLight, true); },
         "move_closelight", u"1", kTaskWritePowerOptions,
         [](const auto& m) { return m.power[2] == 1; }},
        {"response time",
         [&] {
             page.ResponseTimeEdited(12);
             // Editing only stores the value; the commit is what queues the power write.
             return page.ResponseTimeCommitted();
         },
         "button_respondtime", u"12", kTaskWritePowerOptions,
         [](const auto& m) { return m.power[3] == 12; }},
    };
    // The cases run in order on one page, store and mouse, so each checks the state its own action
    // left.
    for (const Case& c : cases) {
        const PageEffects effects = c.act();
        ASSERT_TRUE(Drain());
        EXPECT_EQ(effects.queuedTasks, std::vector<int>{c.task}) << c.name;
        EXPECT_TRUE(effects.saveIndicator) << c.name;
        EXPECT_EQ(Setting(c.key), c.stored) << c.name;
        EXPECT_TRUE(c.mouseHolds(Mouse())) << c.name;
    }
}

// Typed values are held between 0 and 20. writeBack is true only when the typed value had to
// change. Each edit stores the value but queues nothing.
TEST_F(DpiPageTest, ResponseTimeIsBoundedWhileTyping) {
    struct Case {
        int typed, value;
        bool writeBack;
    };
    for (const Case c : {Case{25, 20, true}, Case{-3, 0, true}, Case{7, 7, false}}) {
        const ResponseTimeResult result = page.ResponseTimeEdited(c.typed);
        EXPECT_EQ(result.value, c.value) << c.typed;
        EXPECT_EQ(result.writeBack, c.writeBack) << c.typed;
        EXPECT_TRUE(result.effects.queuedTasks.empty());
        EXPECT_EQ(IntSetting("button_respondtime"), c.value);
    }
}

TEST_F(DpiPageTest, WhatIsNotOfferedIsRefused) {
    // 7 is not one of the offered light-off choices, so it is refused.
    EXPECT_TRUE(page.LightOffChosen(7).refused);
    description.Update([](DeviceDescription& d) {
        d.showLiftOff = false;
        d.showSensor = false;
    });
    const DpiPageView view = page.Refresh();
    EXPECT_FALSE(view.showLiftOff);
    EXPECT_FALSE(view.showSensor);
    // The current flags are kept to show that the refused toggle leaves them untouched.
    const std::u16string flags = Setting("sensor_flag");
    EXPECT_TRUE(page.LiftOffChosen(true).refused);
    EXPECT_TRUE(page.SensorOptionsToggled(true, true, true).refused);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Setting("sensor_flag"), flags);
    EXPECT_EQ(Setting("liftoff_height"), u"1");
    // After draining, no command has reached the mouse, so both refusals stopped before anything
    // was queued.
    EXPECT_TRUE(WrittenCommands().empty());
}

}  // namespace
}  // namespace quillora::testing
