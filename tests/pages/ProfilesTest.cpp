// Profiles: the title, switching (what the mouse receives), the profile button while
// offline, the chooser's requests and the order in which they are carried out, and
// profile export and import through the file dialogs.

#include "pages/Profiles.h"

#include <functional>

#include "exchange/ProfileFile.h"
#include "pages/PageFixture.h"
#include "pages/RestoreDefaults.h"

namespace quillora::testing {
namespace {

using Requests = std::vector<ChooserRequest>;
// These short names keep the expected request lists in the table below readable.
constexpr ChooserRequestKind kSwitch = ChooserRequestKind::Switch;
constexpr ChooserRequestKind kImport = ChooserRequestKind::Import;
constexpr ChooserRequestKind kExport = ChooserRequestKind::Export;

class ProfilesTest : public PageTest {
  protected:
    void SetUp() override {
        // The base SetUp has to run first so the mouse is connected and read. Profile 2 then gets
        // report rate 3, while the mouse and profile 1 stay at 1.
        PageTest::SetUp();
        // Profile 2 differs from profile 1 where the mouse shows it.
        ASSERT_TRUE(store.SetSetting(2, "report_rate", u"3"));
    }
    // The current profile is read from the session snapshot, not from the store. Some tests check
    // both.
    int Current() const { return session.Snapshot().currentProfile; }

    Profiles profiles{pages};
};

// Renaming profile 1 replaces the whole title with the stored name.
TEST_F(ProfilesTest, TitleShowsTheDisplayName) {
    EXPECT_EQ(profiles.Title(), u"Profile  1");  // "Profile" + " " + the stored " 1"
    ASSERT_TRUE(store.RenameProfile(1, u"Work"));
    EXPECT_EQ(profiles.Title(), u"Work");
}

// Switching queues exactly one write-all task. After Drain, the simulated mouse holds profile 2's
// rate of 3, which shows the write reached the device.
TEST_F(ProfilesTest, SwitchMakesTheProfileCurrentAndWritesItToTheMouse) {
    const ProfileAction action = profiles.SwitchTo(2);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(store.GetActiveProfile(), 2);
    EXPECT_EQ(action.title, u"Profile  2");
    EXPECT_EQ(action.effects.queuedTasks, std::vector<int>{kTaskWriteAllSettings});
    EXPECT_EQ(Mouse().report_rate, 3);
}

// The chooser shows four profiles, so 9 does not exist. The request is refused before anything is
// queued, and no report reaches the mouse.
TEST_F(ProfilesTest, SwitchToAMissingProfileChangesNothing) {
    const ProfileAction action = profiles.SwitchTo(9);
    ASSERT_TRUE(Drain());
    EXPECT_TRUE(action.effects.refused);
    EXPECT_TRUE(action.effects.queuedTasks.empty());
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(store.GetActiveProfile(), 1);
    EXPECT_TRUE(WrittenCommands().empty());
}

// The button is first checked while the mouse is online, where it is not refused. Then the cable
// is pulled and the removal task is drained so the session sees the mouse as offline.
TEST_F(ProfilesTest, ProfileButtonOfflineIsRefusedAndChangesNothing) {
    EXPECT_FALSE(profiles.ProfileButton().refused);
    bus.Pull(cable);
    engine.QueueTask(kTaskRemoval);
    ASSERT_TRUE(Drain());

    const PageEffects effects = profiles.ProfileButton();
    EXPECT_TRUE(effects.refused);
    EXPECT_EQ(effects.messages,
              (std::vector<PageMessage>{{kTextNeedsConnectedMouse, kTextMouseOffline}}));
    EXPECT_TRUE(effects.queuedTasks.empty());
    EXPECT_EQ(Current(), 1);
}

// Profile 3 is renamed and profile 2 is made current. The entries stay in profile order, and the
// preselected profile 2 sits at zero-based index 1.
TEST_F(ProfilesTest, ChooserListsProfilesWithTheCurrentPreselected) {
    ASSERT_TRUE(store.RenameProfile(3, u"Work"));
    profiles.SwitchTo(2);
    const ProfileChooser chooser(pages);
    EXPECT_EQ(chooser.Entries(),
              (std::vector<ChooserEntry>{
                  {u"Profile  1", 1}, {u"Profile  2", 2}, {u"Work", 3}, {u"Profile  4", 4}}));
    EXPECT_EQ(chooser.PreselectedProfile(), 2);
    EXPECT_EQ(chooser.SelectedIndex(), 1);
}

// EditEntry and ClickEntry take zero-based list indexes, so index 2 means profile 3. A non-empty
// rename adds a switch to that profile ahead of export or import, and the export or import then
// acts on the renamed profile. Without a rename, export and import act on the current profile 1.
// An empty rename requests nothing.
TEST_F(ProfilesTest, ChooserEventsRequestInOrder) {
    struct Case {
        const char* name;
        std::function<ChooserEvent(ProfileChooser&)> events;  // the last event's outcome
        Requests expected;
    };
    const std::vector<Case> cases = {
        {"click", [](ProfileChooser& c) { return c.ClickEntry(2); }, {{kSwitch, 3}}},
        {"click elsewhere", [](ProfileChooser& c) { return c.LoseActivation(); }, {}},
        {"import", [](ProfileChooser& c) { return c.PressImport(); }, {{kImport, 1}}},
        {"export", [](ProfileChooser& c) { return c.PressExport(); }, {{kExport, 1}}},
        {"rename, click elsewhere",
         [](ProfileChooser& c) {
             c.EditEntry(2, u"Work");
             return c.LoseActivation();
         },
         {{kSwitch, 3}}},
        {"rename, export",
         [](ProfileChooser& c) {
             c.EditEntry(1, u"Gaming");
             return c.PressExport();
         },
         {{kSwitch, 2}, {kExport, 2}}},
        {"rename, import",
         [](ProfileChooser& c) {
             c.EditEntry(3, u"Office");
             return c.PressImport();
         },
         {{kSwitch, 4}, {kImport, 4}}},
        {"empty rename, click elsewhere",
         [](ProfileChooser& c) {
             c.EditEntry(2, u"");
             return c.LoseActivation();
         },
         {}},
    };
    for (const Case& c : cases) {
        // Every case starts with a fresh chooser, so no rename carries over from one case to the
        // next.
        ProfileChooser chooser(pages);
        const ChooserEvent event = c.events(chooser);
        EXPECT_EQ(event.requests, c.expected) << c.name;
        EXPECT_TRUE(event.close) << c.name;
        // Once an event has closed the chooser, a later loss of activation must not repeat any
        // requests.
        EXPECT_TRUE(chooser.LoseActivation().requests.empty()) << c.name << ": closed already";
    }
}

// An empty name is ignored entirely. A real name is stored at once, moves the preselection to the
// renamed profile and keeps the chooser open.
TEST_F(ProfilesTest, RenameStaysOpenAndEmptyNamesAreNotStored) {
    ProfileChooser chooser(pages);
    ChooserEvent event = chooser.EditEntry(1, u"");
    EXPECT_FALSE(event.entriesChanged);
    EXPECT_FALSE(chooser.NameChanged());

    event = chooser.EditEntry(1, u"Gaming");
    EXPECT_FALSE(event.close);
    EXPECT_TRUE(event.requests.empty());
    EXPECT_TRUE(event.entriesChanged);
    EXPECT_TRUE(chooser.NameChanged());
    EXPECT_EQ(chooser.PreselectedProfile(), 2);
    EXPECT_EQ(chooser.Entries()[1], (ChooserEntry{u"Gaming", 2}));
    std::u16string stored;
    ASSERT_TRUE(store.GetProfileName(2, stored));
    EXPECT_EQ(stored, u"Gaming");
    EXPECT_EQ(Current(), 1);  // renaming alone does not switch
}

TEST_F(ProfilesTest, RenameThenClickElsewhereSwitchesToTheRenamedProfile) {
    ProfileChooser chooser(pages);
    chooser.EditEntry(1, u"Gaming");
    // Carry carries out the requests that closing the chooser produced, here a single switch to
    // profile 2.
    const ProfileAction action = profiles.Carry(chooser.LoseActivation().requests);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(action.title, u"Gaming");
    EXPECT_EQ(Mouse().report_rate, 3);
}

// Both reference files are exported under the same name, "Gaming", so only the profile data
// differs between them. The file matches profile 2 (rate 3) and not profile 1, which proves the
// switch ran before the export.
TEST_F(ProfilesTest, RenameThenExportSwitchesFirstAndExportsTheRenamedProfile) {
    ProfileChooser chooser(pages);
    chooser.EditEntry(1, u"Gaming");
    dialogs.ChooseNextFile(dir.Path() + "exported.xml");
    const ProfileAction action = profiles.Carry(chooser.PressExport().requests);
    ASSERT_TRUE(Drain());

    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(dialogs.FileDialogs(),
              std::vector<ExchangeFileKind>{ExchangeFileKind::ProfileExport});
    ASSERT_EQ(action.exportedFile, std::filesystem::path(dir.Path() + "exported.xml"));
    ASSERT_TRUE(ExportProfile(store, 2, u"Gaming", true, dir.Path() + "profile2.xml"));
    ASSERT_TRUE(ExportProfile(store, 1, u"Gaming", true, dir.Path() + "profile1.xml"));
    const std::string exported = TempDir::ReadFile(dir.Path() + "exported.xml");
    EXPECT_EQ(exported, TempDir::ReadFile(dir.Path() + "profile2.xml"));
    EXPECT_NE(exported, TempDir::ReadFile(dir.Path() + "profile1.xml"));
}

TEST_F(ProfilesTest, ExportThenImportRoundTripsByteForByte) {
    // Named after the title, so the imported profile takes the same name back.
    const std::string first = dir.Path() + "Profile 1.xml";
    dialogs.ChooseNextFile(first);
    ASSERT_TRUE(profiles.Export().exportedFile.has_value());

    // The import runs while profile 2 is current. Afterwards the mouse shows rate 1, so the
    // imported profile 1 settings were written to the device.
    profiles.SwitchTo(2);
    dialogs.ChooseNextFile(first);
    const ProfileAction imported = profiles.Import();
    ASSERT_TRUE(Drain());
    EXPECT_TRUE(imported.imported);
    EXPECT_TRUE(imported.skippedSettings.empty());
    EXPECT_EQ(imported.title, u"Profile  1");
    EXPECT_EQ(imported.effects.queuedTasks, std::vector<int>{kTaskWriteAllSettings});
    EXPECT_EQ(Mouse().report_rate, 1);  // profile 1's rate reached the mouse

    const std::string second = dir.Path() + "second.xml";
    dialogs.ChooseNextFile(second);
    ASSERT_TRUE(profiles.Export().exportedFile.has_value());
    // A second export after the import is byte-identical to the first export.
    EXPECT_EQ(TempDir::ReadFile(second), TempDir::ReadFile(first));
}

// The exported file's report rate is replaced with an unreadable value, and the stored rate is
// changed to 2 beforehand. The import skips that one setting, keeps 2, and takes its title from
// the file name "Odd".
TEST_F(ProfilesTest, ImportNamesTheSettingsItSkipped) {
    const std::string file = dir.Path() + "Odd.xml";
    dialogs.ChooseNextFile(file);
    ASSERT_TRUE(profiles.Export().exportedFile.has_value());
    std::string text = TempDir::ReadFile(file);
    const std::string rate = "<report_rate value=\"1\"/>";
    ASSERT_NE(text.find(rate), std::string::npos) << text;
    text.replace(text.find(rate), rate.size(), "<report_rate value=\"fast\"/>");
    TempDir::WriteFile(file, text);

    ASSERT_TRUE(store.SetSetting(1, "report_rate", u"2"));
    dialogs.ChooseNextFile(file);
    const ProfileAction imported = profiles.Import();
    EXPECT_EQ(imported.skippedSettings, std::vector<std::string>{"report_rate"});
    EXPECT_EQ(IntSetting("report_rate"), 2);
    EXPECT_EQ(imported.title, u"Odd");
}

// The three cases are a cancelled dialog (no file queued), a file whose root is not a profile, and
// a path that does not exist. None of them imports, queues a task or writes to the mouse.
TEST_F(ProfilesTest, CancelledOrForeignImportChangesNothing) {
    const std::string foreign = dir.Path() + "foreign.xml";
    TempDir::WriteFile(foreign, "<?xml version=\"1.0\"?>\r\n<macro/>\r\n");
    for (const std::optional<std::string>& file :
         {std::optional<std::string>(), std::optional<std::string>(foreign),
          std::optional<std::string>(dir.Path() + "missing.xml")}) {
        if (file)
            dialogs.ChooseNextFile(*file);
        const ProfileAction action = profiles.Import();
        EXPECT_FALSE(action.imported);
        EXPECT_TRUE(action.effects.queuedTasks.empty());
        EXPECT_EQ(action.title, u"Profile  1");
    }
    ASSERT_TRUE(Drain());
    EXPECT_TRUE(WrittenCommands().empty());
}

}  // namespace
}  // namespace quillora::testing
