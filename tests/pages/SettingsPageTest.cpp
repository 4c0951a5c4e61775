// The settings page: which languages it offers, what choosing one stores, the start-up
// boxes against the autostart entry, the close radios, and restore defaults, the rule
// the frame and the device page share.

#include "pages/SettingsPage.h"

#include "app/Utf8.h"
#include "pages/PageFixture.h"
#include "pages/RestoreDefaults.h"

namespace quillora::testing {
namespace {

class SettingsPageTest : public PageTest {
  protected:
    // The language getter and setter close over the `language` member, so a test can see what the
    // page chose. By default 1033 and 2052 are offered.
    SettingsEnvironment Environment(std::vector<int> languages = {1033, 2052}) {
        return SettingsEnvironment{autoStart, "/opt/My Apps/quillora", std::move(languages),
                                   [this] { return language; },
                                   [this](int chosen) { language = chosen; }};
    }

    // A rate other than the description's default (1), so a restore shows on the mouse.
    void ChangeReportRateTo(int rate) {
        // After the new rate is stored, the write is queued and drained and the mouse is checked
        // to hold it. Clearing the written reports afterwards means WrittenCommands later shows
        // only what the tested action sent.
        ASSERT_TRUE(StoreNumber(pages, "report_rate", rate));
        PageEffects effects;
        QueueChange(pages, effects, kTaskWriteReportRate);
        ASSERT_TRUE(Drain());
        ASSERT_EQ(Mouse().report_rate, rate);
        bus.ClearWritten();
    }

    // Pulling the cable alone is not enough. The removal task has to run before the session
    // reports the mouse as offline.
    void Unplug() {
        bus.Pull(cable);
        engine.QueueTask(kTaskRemoval);
        ASSERT_TRUE(Drain());
        ASSERT_FALSE(session.Snapshot().deviceOnline);
    }

    // The autostart entry lives inside the test's temporary folder.
    AutoStartEntry autoStart{dir.Path() + "autostart/", u"Quillora"};
    int language = 1033;
};

// Captions always follow one fixed order, whatever order the codes arrive in. Unknown codes such
// as 9999 produce no item. `selected` is the index of the current language in that list, or -1
// when the current language is not offered or the list is empty.
TEST(LanguageItemsTest, OffersOnlyAvailableLanguagesInTheFixedOrder) {
    struct Case {
        std::vector<int> available;
        int current;
        std::vector<std::u16string> captions;
        int selected;
    };
    const std::vector<Case> cases = {
        {{1033, 1045}, 1045, {u"English", u"Polski"}, 1},
        {{1045, 1058, 1042, 1041, 1028, 1033, 2052},
         1033,
         {u"简体中文", u"English", u"繁体中文", u"日本語にほんご", u"한국어", u"Українська Мова",
          u"Polski"},
         1},
        {{2052, 9999}, 2052, {u"简体中文"}, 0},  // an unknown language has no item
        {{1033}, 2052, {u"English"}, -1},        // the current one is not offered
        {{}, 1033, {}, -1},
    };
    for (const Case& c : cases) {
        const LanguageList list = LanguageItems(c.available, c.current);
        std::vector<std::u16string> captions;
        for (const LanguageItem& item : list.items)
            captions.push_back(item.caption);
        EXPECT_EQ(captions, c.captions) << c.available.size() << " languages";
        EXPECT_EQ(list.selected, c.selected) << c.available.size() << " languages";
    }
    // Each item pairs its caption with its language code, as 1045 shows here.
    const LanguageList polish = LanguageItems({1033, 1045}, 1033);
    EXPECT_EQ(polish.items[1], (LanguageItem{u"Polski", 1045}));
}

// An accepted choice passes the code to both the environment's setter and the registry and reports
// that the texts must be reloaded. The refused choice leaves both at 2052.
TEST_F(SettingsPageTest, ChoosingALanguageStoresItAndResetsTheTexts) {
    SettingsPage page(pages, Environment());
    const LanguageChoice choice = page.ChooseLanguage(2052);
    EXPECT_TRUE(choice.textsChanged);
    EXPECT_EQ(choice.font, u"Open Sans Semibold");
    EXPECT_EQ(language, 2052);
    EXPECT_EQ(registry.ReadLanguage(), 2052);
    EXPECT_EQ(page.Open().languages.selected, 0);  // 简体中文 comes first

    const LanguageChoice refused = page.ChooseLanguage(1041);  // not in config.xml
    EXPECT_TRUE(refused.effects.refused);
    EXPECT_FALSE(refused.textsChanged);
    EXPECT_EQ(language, 2052);
    EXPECT_EQ(registry.ReadLanguage(), 2052);
}

// Enabling autostart writes an entry whose exec value splits back into the executable path, kept
// whole despite its space, and "-autorun". Disabling it also clears the stored autorun_minimize
// value to 0.
TEST_F(SettingsPageTest, AutoStartWritesTheEntryAndUncheckingClearsStartMinimised) {
    SettingsPage page(pages, Environment());
    EXPECT_EQ(page.Open().startup, (StartupBoxes{false, false, false}));

    StartupChange on = page.SetAutoStart(true);
    EXPECT_TRUE(on.entryChanged);
    EXPECT_EQ(on.boxes, (StartupBoxes{true, true, false}));
    const std::optional<std::string> exec = autoStart.ReadExecValue();
    ASSERT_TRUE(exec.has_value());
    EXPECT_EQ(AutoStartEntry::SplitExecValue(*exec),
              (std::vector<std::string>{"/opt/My Apps/quillora", "-autorun"}));

    page.SetStartMinimised(true);
    EXPECT_EQ(registry.ReadInt("autorun_minimize"), 1);
    EXPECT_EQ(page.Open().startup, (StartupBoxes{true, true, true}));

    const StartupChange off = page.SetAutoStart(false);
    EXPECT_TRUE(off.entryChanged);
    EXPECT_EQ(off.boxes, (StartupBoxes{false, false, false}));
    EXPECT_FALSE(autoStart.IsEnabled());
    EXPECT_EQ(registry.ReadInt("autorun_minimize"), 0);
    EXPECT_EQ(page.Open().startup, (StartupBoxes{false, false, false}));

    // Checked again, the program starts unminimised until the second box is checked.
    on = page.SetAutoStart(true);
    EXPECT_EQ(page.Open().startup, (StartupBoxes{true, true, false}));
}

// Creating the entry's folder fails because a plain file occupies that path. The returned boxes
// still show the click, but reopening the page reads the absent entry and shows autostart off.
TEST_F(SettingsPageTest, AnEntryThatCannotBeWrittenLeavesAutoStartOff) {
    // A plain file where the autostart folder should be.
    TempDir::WriteFile(dir.Path() + "blocked", "");
    AutoStartEntry blocked(dir.Path() + "blocked/", u"Quillora");
    SettingsEnvironment environment = Environment();
    SettingsPage page(
        pages,
        SettingsEnvironment{blocked, environment.executablePath, environment.availableLanguages,
                            environment.currentLanguage, environment.setLanguage});
    const StartupChange change = page.SetAutoStart(true);
    EXPECT_FALSE(change.entryChanged);
    EXPECT_TRUE(change.boxes.autoStartChecked);  // the box shows what the user clicked
    EXPECT_FALSE(page.Open().startup.autoStartChecked);
}

// Each radio choice is stored as 1 or 0 in exit_mode. A stored value other than 1, here 7, opens
// the page with closeHides false.
TEST_F(SettingsPageTest, CloseRadiosStoreExitMode) {
    SettingsPage page(pages, Environment());
    EXPECT_FALSE(page.Open().closeHides);  // nothing stored: closing ends the program
    for (const bool first : {true, false, true}) {
        page.SetCloseHides(first);
        EXPECT_EQ(registry.ReadInt("exit_mode"), first ? 1 : 0);
        EXPECT_EQ(page.Open().closeHides, first);
    }
    registry.WriteString("exit_mode", "7");
    EXPECT_FALSE(page.Open().closeHides);
}

// Checking for updates only queues the version check and does not turn on the save indicator.
TEST_F(SettingsPageTest, UpdateButtonQueuesTheVersionCheck) {
    SettingsPage page(pages, Environment());
    const PageEffects effects = page.CheckForUpdates();
    EXPECT_EQ(effects.queuedTasks, std::vector<int>{kTaskCheckAppVersion});
    EXPECT_FALSE(effects.saveIndicator);
}

// Only state 1 without the website flag queues an update. States 0 and 2 are refused with the
// nothing-newer message, and state 1 with the website flag is refused silently.
TEST_F(SettingsPageTest, UpdateNoticeInstallsOnlyANewerVersionOutsideThePackageManager) {
    struct Case {
        int state;
        bool viaWebsite;
        std::vector<int> queued;
        std::vector<PageMessage> messages;
    };
    const std::vector<Case> cases = {
        {0, false, {}, {{kTextUpdateNoticeCaption, kTextNothingNewer}}},
        {2, false, {}, {{kTextUpdateNoticeCaption, kTextNothingNewer}}},
        {1, true, {}, {}},
        {1, false, {kTaskUpdateApplication}, {}},
    };
    for (const Case& c : cases) {
        session.Update([&](DeviceState& s) {
            s.appUpdateState = c.state;
            s.appUpdateViaWebsite = c.viaWebsite;
        });
        const PageEffects effects = AcceptUpdateNotice(pages);
        EXPECT_EQ(effects.queuedTasks, c.queued) << c.state << c.viaWebsite;
        EXPECT_EQ(effects.refused, c.queued.empty()) << c.state << c.viaWebsite;
        EXPECT_EQ(effects.messages, c.messages) << c.state << c.viaWebsite;
    }
}

// Device 101 is marked as read beforehand, and the confirmation is scripted to be accepted. After
// the restore task runs, both the mouse and the store hold rate 1, and reports were written.
TEST_F(SettingsPageTest, RestoreDefaultsAskedAndAcceptedResetsTheMouse) {
    ChangeReportRateTo(3);
    session.Update([](DeviceState& s) { s.devicesRead.insert(101); });
    dialogs.AnswerNext(true);
    const PageEffects effects = SettingsPage(pages, Environment()).RestoreDefaults();
    ASSERT_TRUE(Drain());

    EXPECT_EQ(dialogs.Questions(), (std::vector<ScriptedPageDialogs::Question>{
                                       {kTextRestoreDefaultsTitle, kTextRestoreDefaultsQuestion}}));
    EXPECT_EQ(effects.queuedTasks, std::vector<int>{kTaskRestoreDefaults});
    EXPECT_TRUE(effects.saveIndicator);
    EXPECT_FALSE(effects.refused);
    EXPECT_EQ(Mouse().report_rate, 1);  // the description's default
    EXPECT_EQ(IntSetting("report_rate"), 1);
    EXPECT_FALSE(WrittenCommands().empty());
}

// Declining the question leaves device 101 marked as read, keeps the mouse at rate 3 and sends no
// report.
TEST_F(SettingsPageTest, RestoreDefaultsCancelledChangesNothing) {
    ChangeReportRateTo(3);
    session.Update([](DeviceState& s) { s.devicesRead.insert(101); });
    dialogs.AnswerNext(false);
    const PageEffects effects = RestoreDefaults(pages);
    ASSERT_TRUE(Drain());

    EXPECT_EQ(dialogs.Questions().size(), 1u);
    EXPECT_TRUE(effects.queuedTasks.empty());
    EXPECT_FALSE(effects.saveIndicator);
    EXPECT_EQ(session.Snapshot().devicesRead.count(101), 1u);
    EXPECT_EQ(Mouse().report_rate, 3);
    EXPECT_TRUE(WrittenCommands().empty());
}

// While the mouse is offline the action is refused before any question is asked, so the scripted
// answer is never used and the stored rate stays 3.
TEST_F(SettingsPageTest, RestoreDefaultsOfflineIsRefusedWithoutAsking) {
    ChangeReportRateTo(3);
    Unplug();
    dialogs.AnswerNext(true);
    const PageEffects effects = RestoreDefaults(pages);
    ASSERT_TRUE(Drain());

    EXPECT_TRUE(effects.refused);
    EXPECT_EQ(effects.messages,
              (std::vector<PageMessage>{{kTextNeedsConnectedMouse, kTextMouseOffline}}));
    EXPECT_TRUE(dialogs.Questions().empty());
    EXPECT_TRUE(effects.queuedTasks.empty());
    EXPECT_EQ(IntSetting("report_rate"), 3);
}

}  // namespace
}  // namespace quillora::testing
