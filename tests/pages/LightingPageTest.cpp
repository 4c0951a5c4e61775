// The lighting page against the real worker and the simulated mouse. SetUp's read gave
// the profile the default rows of the Halcyon Pro (all six modes, mode 1 active).

#include "pages/LightingPage.h"
#include "pages/PageFixture.h"
#include "protocol/DefaultLights.h"

namespace quillora::testing {
namespace {

class LightingPageTest : public PageTest {
  protected:
    void SetUp() override {
        PageTest::SetUp();
        // A fatal failure in the base setup leaves the fixture unusable, so the first refresh is
        // skipped rather than run against it.
        if (HasFatalFailure())
            return;
        // view0 holds the view of that first refresh, and SlidersStoreOnRelease relies on it
        // showing mode 1.
        view0 = page.Refresh();
    }

    // Reads a stored row of whatever profile the session names at the moment of the call. A
    // missing row fails the expectation, tagged with the mode, and the default-built record is
    // returned.
    LightRecord Stored(int mode) {
        LightRecord record;
        EXPECT_TRUE(store.GetLight(session.Snapshot().currentProfile, mode, record)) << mode;
        return record;
    }

    LightingPage page{pages};
    LightingView view0;
};

// A profile with no light rows gets one row per mode the description enables. Here the flags give
// mode 1 and then mode 0, and mode 1 becomes the active mode in both the store and the session.
TEST_F(LightingPageTest, NewProfileGetsTheRowsTheDescriptionOffers) {
    ProfileRecord profile;
    profile.name = u"fresh";
    const int number = store.AddProfile(profile);
    ASSERT_GT(number, 0);
    ASSERT_EQ(store.CountLights(number), 0);
    // The session has to name the new profile before Refresh, because the rows are created for the
    // current profile.
    session.Update([&](DeviceState& s) { s.currentProfile = number; });
    description.Update(
        [](DeviceDescription& d) { d.lightModes = {true, false, false, false, false, true}; });

    const LightingView view = page.Refresh();
    std::vector<LightRecord> rows;
    store.ListLights(number, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mode, 1);
    EXPECT_EQ(rows[1].mode, 0);
    EXPECT_EQ(store.GetActiveLightMode(number), 1);

    ASSERT_EQ(view.modes.size(), 2u);
    EXPECT_EQ(view.modes[0].caption, u"Flowing");
    EXPECT_EQ(view.modes[0].mode, 1);
    EXPECT_EQ(view.modes[1].caption, u"Off");
    EXPECT_EQ(view.modes[1].mode, 0);
    // selectedMode indexes view.modes, so 0 is the Flowing entry, which is mode 1.
    EXPECT_EQ(view.selectedMode, 0);
    EXPECT_EQ(session.Snapshot().currentLightMode, 1);

    // A second refresh adds nothing.
    page.Refresh();
    // The count stays at two, so a refresh adds no rows to a profile that already has them.
    EXPECT_EQ(store.CountLights(number), 2);
}

// Choosing each mode reports which controls show and how tall the panel is. Mode 0 shows none of
// them, on the short panel.
TEST_F(LightingPageTest, ShownModeSaysWhichControlsShow) {
    struct Case {
        int mode;
        bool brightness, speed, colours, slots;
        LightPanelSize panel;
    };
    for (const Case c : {Case{1, true, true, false, false, LightPanelSize::Medium},
                         Case{2, true, true, true, true, LightPanelSize::Tall},
                         Case{3, true, false, true, false, LightPanelSize::Tall},
                         Case{0, false, false, false, false, LightPanelSize::Short}}) {
        const LightModeView shown = page.ModeChosen(c.mode).shown;
        EXPECT_TRUE(shown.exists);
        EXPECT_EQ(shown.showBrightness, c.brightness) << c.mode;
        EXPECT_EQ(shown.showSpeed, c.speed) << c.mode;
        EXPECT_EQ(shown.showColours, c.colours) << c.mode;
        EXPECT_EQ(shown.showSlots, c.slots) << c.mode;
        EXPECT_EQ(shown.panel, c.panel) << c.mode;
    }
}

// Brightness is shown in quarters, so level 1 reads 25% and level 3 reads 75%. A stored 7, above
// the top level 4, still reads 100%.
TEST_F(LightingPageTest, ValueLines) {
    struct Case {
        int brightness;
        const char16_t* line;
    };
    for (const Case c :
         {Case{0, u"Brightness: 0%"}, Case{1, u"Brightness: 25%"}, Case{3, u"Brightness: 75%"},
          Case{4, u"Brightness: 100%"}, Case{7, u"Brightness: 100%"}}) {
        // Each pass writes mode 1's brightness straight into the store, so the line comes from
        // Refresh reading that row back.
        LightRecord record = Stored(1);
        record.brightness = c.brightness;
        ASSERT_TRUE(store.UpdateLight(1, record));
        EXPECT_EQ(page.Refresh().shown.brightnessLine, c.line) << c.brightness;
    }
    EXPECT_EQ(page.Refresh().shown.speedLine, u"Speed: 2");
    EXPECT_EQ(page.BrightnessDragged(2), u"Brightness: 50%");
    EXPECT_EQ(page.SpeedDragged(3), u"Speed: 3");
}

TEST_F(LightingPageTest, ChosenModeBecomesActiveAndReachesTheMouse) {
    // ModeChosen stores the active mode and queues the write task. Drain lets the worker send it
    // before the simulated mouse is read.
    const LightingResult result = page.ModeChosen(3);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(result.effects.queuedTasks, std::vector<int>{kTaskWriteLighting});
    EXPECT_TRUE(result.effects.saveIndicator);
    EXPECT_EQ(session.Snapshot().currentLightMode, 3);
    EXPECT_EQ(store.GetActiveLightMode(session.Snapshot().currentProfile), 3);
    const sim::MouseSettings mouse = Mouse();
    EXPECT_EQ(mouse.light_mode, 3);
    EXPECT_EQ(mouse.light_parameter, 0x42);
    EXPECT_EQ(mouse.light_data[0], 255);  // colour 1 is red
    EXPECT_EQ(mouse.light_data[1], 0);

    // Mode 9 has no row in this profile, so the choice is refused, nothing is queued and mode 3
    // stays current.
    const LightingResult missing = page.ModeChosen(9);
    EXPECT_TRUE(missing.effects.refused);
    EXPECT_TRUE(missing.effects.queuedTasks.empty());
    EXPECT_EQ(session.Snapshot().currentLightMode, 3);
}

TEST_F(LightingPageTest, SlidersStoreOnRelease) {
    ASSERT_EQ(view0.shown.mode, 1);
    page.BrightnessDragged(1);
    EXPECT_EQ(Stored(1).brightness, 4);

    // A release stores the value. Speed 9 lies past kLightSpeedLast and is held at it, and the
    // mouse sees 0x30 ORed with that speed.
    const LightingResult brightness = page.BrightnessReleased(3);
    EXPECT_EQ(brightness.shown.brightnessLine, u"Brightness: 75%");
    const LightingResult speed = page.SpeedReleased(9);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(speed.shown.speed, kLightSpeedLast);
    EXPECT_EQ(speed.effects.queuedTasks, std::vector<int>{kTaskWriteLighting});
    EXPECT_EQ(Stored(1).brightness, 3);
    EXPECT_EQ(Stored(1).speed, kLightSpeedLast);
    EXPECT_EQ(Mouse().light_parameter, 0x30 | kLightSpeedLast);

    // Mode 0 has no sliders.
    page.ModeChosen(0);
    // Mode 0 shows no brightness slider, so a release there is refused.
    EXPECT_TRUE(page.BrightnessReleased(2).effects.refused);
}

TEST_F(LightingPageTest, ColourWithoutSlotsGoesIntoTheFirstColour) {
    page.ModeChosen(3);
    // Mode 3 has colours but no slots, so channel edits go to color_value1. The value 300 is
    // clamped to 255 and flagged for write-back, while 128 is in range and is not flagged.
    const LightChannelResult red = page.ChannelCommitted(ColourChannel::Red, 300);
    EXPECT_EQ(red.edit.value, 255);
    EXPECT_TRUE(red.edit.writeBack);
    const LightChannelResult blue = page.ChannelCommitted(ColourChannel::Blue, 128);
    EXPECT_FALSE(blue.edit.writeBack);
    EXPECT_EQ(blue.shown.colour.colour, MakeColour(255, 0, 128));
    EXPECT_EQ(Stored(3).color_value1, static_cast<int>(MakeColour(255, 0, 128)));

    // The page's fixed colour 1 is (240, 0, 255), unlike the palette window's (0, 0, 255) for the
    // same index. It is sent as the first three data bytes.
    const LightingResult fixed = page.FixedColourClicked(1);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(fixed.shown.colour.checkedFixed, 1);
    EXPECT_EQ(fixed.effects.queuedTasks, std::vector<int>{kTaskWriteLighting});
    const LightRecord stored = Stored(3);
    EXPECT_EQ(stored.color_value1, static_cast<int>(MakeColour(240, 0, 255)));
    EXPECT_EQ(stored.color_value2, static_cast<int>(MakeColour(0, 255, 0)));
    const sim::MouseSettings mouse = Mouse();
    EXPECT_EQ(mouse.light_data[0], 240);
    EXPECT_EQ(mouse.light_data[1], 0);
    EXPECT_EQ(mouse.light_data[2], 255);

    // A mode without the colour section takes no colour; no slots here either.
    EXPECT_TRUE(page.SlotChecked(2).effects.refused);
    page.ModeChosen(1);
    EXPECT_TRUE(page.PaletteChanged(MakeColour(1, 2, 3)).effects.refused);
    EXPECT_EQ(Stored(1).color_value1, static_cast<int>(MakeColour(255, 0, 0)));
}

// Mode 2 has seven slots, and slot 2 maps to color_value3. On the wire, slot k takes bytes 1 + 3k
// to 3 + 3k after the count byte, so slot 2 sits at bytes 7 to 9.
TEST_F(LightingPageTest, ColourGoesIntoTheCheckedSlot) {
    page.ModeChosen(2);
    ASSERT_FALSE(page.SlotChecked(2).effects.refused);
    const std::uint32_t colour = MakeColour(0x11, 0x22, 0x33);
    const LightingResult result = page.PaletteChanged(colour);
    ASSERT_TRUE(Drain());
    EXPECT_FALSE(result.shown.colour.checkedFixed.has_value());
    EXPECT_EQ(result.shown.slotColours[2], colour);
    const LightRecord stored = Stored(2);
    EXPECT_EQ(stored.color_value1, static_cast<int>(MakeColour(255, 0, 0)));
    EXPECT_EQ(stored.color_value3, static_cast<int>(colour));
    EXPECT_EQ(stored.color_value7, static_cast<int>(MakeColour(255, 255, 255)));
    // Mode 2 sends the seven colours after their count.
    const sim::MouseSettings mouse = Mouse();
    EXPECT_EQ(mouse.light_mode, 2);
    EXPECT_EQ(mouse.light_data[0], 7);
    EXPECT_EQ(mouse.light_data[1 + 3 * 2], 0x11);
    EXPECT_EQ(mouse.light_data[2 + 3 * 2], 0x22);
    EXPECT_EQ(mouse.light_data[3 + 3 * 2], 0x33);
    EXPECT_EQ(mouse.light_data[1], 255);

    // Slot 7 is past the seventh slot, so it is refused.
    EXPECT_TRUE(page.SlotChecked(7).effects.refused);
}

TEST_F(LightingPageTest, ResetAsksFirst) {
    // With no scripted answer the question is declined, so nothing is queued, shown or sent. The
    // question is still recorded with its title and text.
    const PageEffects cancelled = page.Reset();
    ASSERT_TRUE(Drain());
    EXPECT_TRUE(cancelled.queuedTasks.empty());
    EXPECT_FALSE(cancelled.saveIndicator);
    EXPECT_TRUE(WrittenCommands().empty());
    EXPECT_EQ(dialogs.Questions(), (std::vector<ScriptedPageDialogs::Question>{
                                       {kTextLightResetTitle, kTextLightResetQuestion}}));

    // A yes answer lets the reset queue its task, show the save indicator and send commands to the
    // mouse.
    dialogs.AnswerNext(true);
    const PageEffects reset = page.Reset();
    ASSERT_TRUE(Drain());
    EXPECT_EQ(reset.queuedTasks, std::vector<int>{kTaskResetLighting});
    EXPECT_TRUE(reset.saveIndicator);
    EXPECT_FALSE(WrittenCommands().empty());
}

}  // namespace
}  // namespace quillora::testing
