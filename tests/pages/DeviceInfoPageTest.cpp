// The device information page: the version rows of a cabled mouse and of a mouse behind
// its receiver, the upgrade buttons, the notice of a newer firmware and the About line.

#include "pages/DeviceInfoPage.h"

#include "pages/PageFixture.h"

namespace quillora::testing {
namespace {

// Fixture built on PageTest. Each test builds a fresh DeviceInfoPage from pages, so the page reads
// whatever the bus, session and description hold at that moment.
class DeviceInfoPageTest : public PageTest {
  protected:
    // Replaces the cable by the receiver, so the model is reached through it.
    void SwitchToReceiver() {
        // The new mouse goes onto the receiver before the cable is pulled. The removal task then
        // makes the engine handle the loss of the cable, and Drain must return true after running
        // the queued work.
        bus.PlugReceiver(NewMouse(), kProReceiver);
        bus.Pull(cable);
        engine.QueueTask(kTaskRemoval);
        ASSERT_TRUE(Drain());
        // The receiver link must be the selected one; otherwise the receiver-row checks would
        // still be reading the cable.
        ASSERT_EQ(link.GetSelectedKind(), kLinkReceiver);
    }
};

// Each hex string keeps its first digit and its last two, so "1234" gives 1.34. Shorter strings
// are padded with zeros: "5" gives 0.05, "42" gives 0.42 and "" gives 0.00. Letters keep their
// case, as A0F gives VA.0F.
TEST(ReleaseVersionLineTest, FirstDigitPointLastTwo) {
    struct Case {
        std::u16string_view hex, expected;
    };
    for (const Case c :
         {Case{u"105", u"Row: V1.05"}, Case{u"A0F", u"Row: VA.0F"}, Case{u"1234", u"Row: V1.34"},
          Case{u"5", u"Row: V0.05"}, Case{u"42", u"Row: V0.42"}, Case{u"", u"Row: V0.00"}}) {
        EXPECT_EQ(ReleaseVersionLine(u"Row", u"V", c.hex), c.expected);
    }
}

// This uses the same first-digit-and-last-two rule as the device page, but the release is an int
// printed in lower-case hex, so 0xabc gives va.bc. Without a release only the caption is left.
TEST(AboutVersionTextTest, ReleaseNumberInLowerCaseHexadecimal) {
    struct Case {
        std::optional<int> release;
        std::u16string_view expected;
    };
    for (const Case c : {
             Case{0x105, u"Device version: v1.05"},
             Case{0xabc, u"Device version: va.bc"},   // lower case, unlike the device page
             Case{0x1234, u"Device version: v1.34"},  // first digit and last two only
             Case{0x42, u"Device version: v0.42"},    // short: padded, no digit read twice
             Case{0x1, u"Device version: v0.01"}, Case{0, u"Device version: v0.00"},
             Case{std::nullopt, u"Device version"},  // no cable interface: no version
         }) {
        // On failure the release is printed, with -1 standing for no release.
        EXPECT_EQ(AboutVersionText(u"Device version", c.release), c.expected)
            << c.release.value_or(-1);
    }
}

// On the cable only the mouse row carries a version, the latest-version text and an enabled button
// (the third field). The receiver row is its caption alone. The session keeps the raw hex, 105,
// and an empty receiver version.
TEST_F(DeviceInfoPageTest, CableShowsTheMouseRowWithItsReleaseNumber) {
    const DeviceInfoView shown = DeviceInfoPage(pages).Refresh();
    EXPECT_EQ(shown.rows[0],
              (DeviceInfoRow{u"Mouse firmware: V1.05", u"You have the latest version.", true}));
    EXPECT_EQ(shown.rows[1], (DeviceInfoRow{u"Receiver firmware", u"", false}));
    EXPECT_EQ(session.Snapshot().cableVersion, u"105");
    EXPECT_EQ(session.Snapshot().receiverVersion, u"");
}

// This mirrors the cable case: only the receiver row gets its version and button, and the session
// keeps 102.
TEST_F(DeviceInfoPageTest, ReceiverShowsTheReceiverRowWithItsReleaseNumber) {
    SwitchToReceiver();
    const DeviceInfoView shown = DeviceInfoPage(pages).Refresh();
    EXPECT_EQ(shown.rows[0], (DeviceInfoRow{u"Mouse firmware", u"", false}));
    EXPECT_EQ(shown.rows[1],
              (DeviceInfoRow{u"Receiver firmware: V1.02", u"You have the latest version.", true}));
    EXPECT_EQ(session.Snapshot().receiverVersion, u"102");
}

// With neither interface present, both rows fall back to caption, empty text and disabled.
TEST_F(DeviceInfoPageTest, NoInterfaceShowsCaptionsOnly) {
    bus.Pull(cable);
    engine.QueueTask(kTaskRemoval);
    ASSERT_TRUE(Drain());
    const DeviceInfoView shown = DeviceInfoPage(pages).Refresh();
    EXPECT_EQ(shown.rows[0], (DeviceInfoRow{u"Mouse firmware", u"", false}));
    EXPECT_EQ(shown.rows[1], (DeviceInfoRow{u"Receiver firmware", u"", false}));
}

TEST_F(DeviceInfoPageTest, MouseUpgradeButtonChecksOnlyWithAFirmwareAddress) {
    DeviceInfoPage page(pages);
    // Without a firmware address the button is refused, shows the latest-version message against
    // the mouse row and queues nothing.
    PageEffects effects = page.UpgradeMouseFirmware();  // the shipped description has none
    EXPECT_TRUE(effects.refused);
    EXPECT_EQ(effects.messages,
              (std::vector<PageMessage>{{kTextMouseFirmwareRow, kTextLatestVersion}}));
    EXPECT_TRUE(effects.queuedTasks.empty());

    // Once an address is set, the same call is accepted and queues exactly the version check.
    description.Update([](DeviceDescription& d) { d.firmwareUrl = u"http://127.0.0.1:9/fw"; });
    effects = page.UpgradeMouseFirmware();
    EXPECT_FALSE(effects.refused);
    EXPECT_EQ(effects.queuedTasks, std::vector<int>{kTaskCheckFirmwareVersion});
}

// Even with an address set, the receiver button queues nothing and only reports the latest-version
// message for its own row.
TEST_F(DeviceInfoPageTest, ReceiverUpgradeButtonOnlyTellsTheUser) {
    description.Update([](DeviceDescription& d) { d.firmwareUrl = u"http://127.0.0.1:9/fw"; });
    const PageEffects effects = DeviceInfoPage(pages).UpgradeReceiverFirmware();
    EXPECT_EQ(effects.messages,
              (std::vector<PageMessage>{{kTextReceiverFirmwareRow, kTextLatestVersion}}));
    EXPECT_TRUE(effects.queuedTasks.empty());
}

TEST_F(DeviceInfoPageTest, FirmwareNoticeUpgradesOnlyWhenTheCheckFoundANewerOne) {
    DeviceInfoPage page(pages);
    // States 0 and 2 are both refused. Only 1, the state after a check found a newer firmware,
    // queues the upgrade.
    for (const int state : {0, 2}) {
        session.Update([&](DeviceState& s) { s.firmwareUpdateState = state; });
        const PageEffects effects = page.AcceptFirmwareNotice();
        EXPECT_TRUE(effects.refused) << state;
        EXPECT_TRUE(effects.queuedTasks.empty()) << state;
    }
    session.Update([](DeviceState& s) { s.firmwareUpdateState = 1; });
    EXPECT_EQ(page.AcceptFirmwareNotice().queuedTasks, std::vector<int>{kTaskUpgradeFirmware});
}

TEST_F(DeviceInfoPageTest, AboutLineShowsTheCableRelease) {
    EXPECT_EQ(DeviceInfoPage(pages).AboutVersionLine(), u"Device version: v1.05");
    // With the cable gone, the About line has no release and shows only its caption, even though
    // the receiver row has its own version.
    SwitchToReceiver();  // no cable interface left
    EXPECT_EQ(DeviceInfoPage(pages).AboutVersionLine(), u"Device version");
}

}  // namespace
}  // namespace quillora::testing
