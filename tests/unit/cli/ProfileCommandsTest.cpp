// The profile, firmware, update and restore-defaults commands of quillora-cli, run as a
// user runs them: against the simulated mouse, against no device at all (the real HID
// backend finds nothing here), and against update and firmware servers of the test's
// own on 127.0.0.1.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/CliRunner.h"
#include "support/JsonValue.h"
#include "unit/update/TestHttpServer.h"
#include "unit/update/ZipBuilder.h"

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;

// Each test runs the command line through Cli, with --simulate naming a simulated link or left out
// for no device. Across these tests, exit code 0 is success, 1 a refusal, 2 bad usage and 3 a
// failure talking to the mouse or a server.
class ProfileCommandsTest : public CliTest {
  protected:
    // The command's JSON object; a failed test when stdout holds anything else.
    static JsonValue Json(const CliRun& run) {
        std::optional<JsonValue> value = ParseJson(run.out);
        EXPECT_TRUE(value.has_value()) << "not one JSON object: " << run.out;
        // On a parse failure the test is marked failed but goes on with an empty value, so later
        // lookups read defaults instead of stopping.
        return value.value_or(JsonValue{});
    }

    // The profiles as `profile list` gives them: number → (name, active).
    std::map<long long, std::pair<std::string, bool>> Profiles(const std::string& simulate) {
        // The simulate text is put before the other options, so "" lists the profiles with no
        // device and "--simulate cable" with the simulated cable.
        const CliRun run = Cli(simulate + " --json profile list");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::map<long long, std::pair<std::string, bool>> profiles;
        const JsonValue json = Json(run);
        // Keyed by profile number, so at(n) in the tests fails loudly when a number is missing; a
        // repeated number keeps its last entry.
        for (const JsonValue& item : json["profiles"].items)
            profiles[item["profile"].number] = {item["name"].text, item["active"].boolean};
        return profiles;
    }

    std::string Setting(const std::string& key) {
        // No --simulate option, so no simulated mouse takes part; the tests use this to see what
        // earlier commands left behind.
        const CliRun run = Cli("--json get " + key);
        return Json(run)["value"].text;
    }

    // An exported profile of the current one, with one Mouse setting's value replaced.
    std::string ExportWith(const std::string& name, const std::string& setting,
                           const std::string& value) {
        const std::string file = dir.Path() + name;
        // The export runs with the simulated cable, and its file's text is then edited in place.
        EXPECT_EQ(Cli("--simulate cable profile export '" + file + "'").exitCode, 0);
        std::string text = TempDir::ReadFile(file);
        const std::string start = "<" + setting + " value=\"";
        const std::size_t at = text.find(start);
        EXPECT_NE(at, std::string::npos) << text;
        if (at != std::string::npos) {
            // Replaces only the characters between the opening quote and the next quote: for
            // report_rate and "3", <report_rate value="1" becomes <report_rate value="3". When the
            // setting is missing, the file is written back unchanged and the test has already
            // failed.
            const std::size_t end = text.find('"', at + start.size());
            text.replace(at + start.size(), end - at - start.size(), value);
        }
        TempDir::WriteFile(file, text);
        return file;
    }
};

TEST_F(ProfileCommandsTest, ListGivesTheFourProfilesWithTheActiveOne) {
    const CliRun run = Cli("--simulate cable --json profile list");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue json = Json(run);
    EXPECT_TRUE(json["ok"].boolean);
    ASSERT_EQ(json["profiles"].items.size(), 4u);
    const JsonValue& first = json["profiles"].items[0];
    EXPECT_EQ(first["profile"].number, 1);
    EXPECT_EQ(first["name"].text, "Profile 1");
    EXPECT_EQ(first["display_name"].text, "Profile  1");
    EXPECT_TRUE(first["active"].boolean);
    EXPECT_FALSE(json["profiles"].items[3]["active"].boolean);
}

TEST_F(ProfileCommandsTest, SwitchMakesTheProfileActive) {
    const CliRun run = Cli("--simulate cable --json profile switch 3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Json(run)["title"].text, "Profile  3");
    const auto profiles = Profiles("--simulate cable");
    EXPECT_TRUE(profiles.at(3).second);
    // Switching also clears profile 1's active flag.
    EXPECT_FALSE(profiles.at(1).second);
}

TEST_F(ProfileCommandsTest, SwitchFailuresGiveTheirExitCodes) {
    // No device at all: the profile button's rule refuses, naming the texts.
    const CliRun offline = Cli("--json profile switch 2");
    EXPECT_EQ(offline.exitCode, 1);
    EXPECT_FALSE(Json(offline)["ok"].boolean);
    EXPECT_NE(offline.err.find("Mouse offline"), std::string::npos) << offline.err;
    // Read back with no device: the refused switch left profile 1 active.
    EXPECT_TRUE(Profiles("").at(1).second);

    // The mouse refuses the profile's writes.
    EXPECT_EQ(Cli("--simulate cable:nak=1 profile switch 2").exitCode, 3);
}

TEST_F(ProfileCommandsTest, RenameWorksWithoutADeviceAndDoesNotSwitch) {
    const CliRun run = Cli("--json profile rename 3 'Work Mode'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Json(run)["title"].text, "Work Mode");
    const auto profiles = Profiles("");
    // Renaming profile 3 does not make it active; profile 1 stays the active one.
    EXPECT_EQ(profiles.at(3), (std::pair<std::string, bool>{"Work Mode", false}));
    EXPECT_TRUE(profiles.at(1).second);

    EXPECT_EQ(Cli("profile rename 3 ''").exitCode, 1);  // an empty name is not stored
    // The refused rename left the earlier name in place.
    EXPECT_EQ(Profiles("").at(3).first, "Work Mode");
}

TEST_F(ProfileCommandsTest, ExportAndImportCarryTheProfile) {
    const std::string file = ExportWith("Tuned.xml", "report_rate", "3");
    // Only the exported file was edited; the stored report rate still reads 1 until the file is
    // imported.
    ASSERT_EQ(Setting("report_rate"), "1");

    const CliRun run = Cli("--simulate cable --json profile import '" + file + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue json = Json(run);
    EXPECT_EQ(json["title"].text, "Tuned");
    EXPECT_TRUE(json["skipped"].items.empty());
    // The import puts the file's value into the store, and the profile takes the file's name
    // without its extension: Tuned.xml gives "Tuned".
    EXPECT_EQ(Setting("report_rate"), "3");
    EXPECT_EQ(Profiles("").at(1).first, "Tuned");

    // Exported again, the file comes back unchanged but for the profile's new name.
    const std::string again = dir.Path() + "again.xml";
    // Exported with no device, from what the import stored.
    ASSERT_EQ(Cli("profile export '" + again + "'").exitCode, 0);
    std::string expected = TempDir::ReadFile(file);
    const std::string oldName = "<profileinfo name=\"Profile  1\">";
    ASSERT_NE(expected.find(oldName), std::string::npos);
    // The expected text is the imported file with only its profileinfo name changed, so every
    // other setting, the edited report rate included, must come back byte for byte.
    expected.replace(expected.find(oldName), oldName.size(), "<profileinfo name=\"Tuned\">");
    EXPECT_EQ(TempDir::ReadFile(again), expected);
}

TEST_F(ProfileCommandsTest, ImportNamesEachSkippedSettingOnStderr) {
    // A value that report_rate cannot take, so the import skips that setting instead of failing.
    const std::string file = ExportWith("Odd.xml", "report_rate", "fast");
    const CliRun run = Cli("--simulate cable --json profile import '" + file + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Json(run)["skipped"].items.size(), 1u);
    EXPECT_EQ(Json(run)["skipped"].items[0].text, "report_rate");
    EXPECT_NE(run.err.find("skipped report_rate"), std::string::npos) << run.err;
    // The skipped setting keeps the value it had before.
    EXPECT_EQ(Setting("report_rate"), "1");
}

TEST_F(ProfileCommandsTest, ImportRefusalsAndNoDevice) {
    const std::string foreign = dir.Path() + "foreign.xml";
    // Well-formed XML whose root is not a profile, with CRLF line ends. The import refuses it with
    // 1, as it does a missing file, and an export into a folder that does not exist gives 1 too.
    TempDir::WriteFile(foreign, "<?xml version=\"1.0\"?>\r\n<macro/>\r\n");
    EXPECT_EQ(Cli("--simulate cable profile import '" + foreign + "'").exitCode, 1);
    EXPECT_EQ(Cli("--simulate cable profile import '" + dir.Path() + "none.xml'").exitCode, 1);
    EXPECT_EQ(Cli("--simulate cable profile export '" + dir.Path() + "no/such/dir.xml'").exitCode,
              1);

    // Without a device the import is stored, but nothing could be sent.
    const std::string file = ExportWith("Stored.xml", "report_rate", "2");
    const CliRun run = Cli("profile import '" + file + "'");
    // Exit 3 even though the store took the file, as the next check shows.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(Setting("report_rate"), "2");
}

TEST_F(ProfileCommandsTest, BadUsageExitsTwo) {
    // Missing, extra or out-of-range arguments: profiles are numbered 1 to 4, so 0 and 5 count as
    // usage errors, not device errors.
    for (const char* args :
         {"profile", "profile bogus", "profile list extra", "profile switch", "profile switch 0",
          "profile switch 5", "profile switch two", "profile rename 1", "profile export",
          "profile import", "firmware", "firmware now", "firmware check extra", "update",
          "update upgrade", "restore-defaults now"}) {
        const CliRun run = Cli(std::string("--simulate cable ") + args);
        EXPECT_EQ(run.exitCode, 2) << args;
        // Each usage error must also explain itself on stderr.
        EXPECT_FALSE(run.err.empty()) << args;
    }
}

TEST_F(ProfileCommandsTest, RestoreDefaultsAnswersItsQuestionAndResetsTheProfile) {
    // Puts a report rate other than the default (3) into the store, so the reset below can be
    // seen.
    ASSERT_EQ(
        Cli("--simulate cable profile import '" + ExportWith("Fast.xml", "report_rate", "3") + "'")
            .exitCode,
        0);
    ASSERT_EQ(Setting("report_rate"), "3");

    EXPECT_EQ(Cli("restore-defaults").exitCode, 1);  // offline: refused, nothing changed
    EXPECT_EQ(Setting("report_rate"), "3");
    // With nak=1 the command gives 3 rather than the offline refusal's 1.
    EXPECT_EQ(Cli("--simulate cable:nak=1 restore-defaults").exitCode, 3);

    const CliRun run = Cli("--simulate cable --json restore-defaults");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Json(run)["ok"].boolean);
    // The reset brings report_rate back to 1, the value a fresh store reads in the tests above.
    EXPECT_EQ(Setting("report_rate"), "1");
}

TEST_F(ProfileCommandsTest, ShippedDataOffersNoChecks) {
    // No firmware address in the description, no update address in config.xml.
    const CliRun firmware = Cli("--simulate cable --json firmware check");
    EXPECT_EQ(firmware.exitCode, 1);
    EXPECT_FALSE(Json(firmware)["ok"].boolean);
    // The upgrade is refused just as the check is.
    EXPECT_EQ(Cli("--simulate cable firmware upgrade").exitCode, 1);
    for (const char* args : {"update check", "update install"}) {
        const CliRun run = Cli(std::string("--simulate cable --json ") + args);
        EXPECT_EQ(run.exitCode, 1) << args;
        // Both update commands give the same error text.
        EXPECT_NE(Json(run)["error"].text.find("no update address"), std::string::npos);
    }
}

// An application folder whose description and config.xml point at the test's server.
class ServedCommandsTest : public ProfileCommandsTest {
  protected:
    // Builds a private copy of the shipped application data, so that its two empty url attributes
    // can point at this test's server without changing the files under QUILLORA_SOURCE_DIR.
    void SetUp() override {
        // Without a running server every request would fail, and each test would only see exit 3.
        ASSERT_TRUE(server.Running());
        const fs::path shipped = fs::path(QUILLORA_SOURCE_DIR) / "data";
        // Ends in a slash, since the paths below are formed by appending names directly.
        app = dir.Path() + "app/";
        fs::create_directories(app);
        fs::copy(shipped / "device", app + "device", fs::copy_options::recursive);
        fs::copy(shipped / "language", app + "language", fs::copy_options::recursive);
        fs::copy_file(shipped / "config.xml", app + "config.xml");
        // The update address ends in /app/, and the version lookup reaches the server as
        // /app/version.
        Replace(app + "config.xml", "<upgrade url=\"\"/>",
                "<upgrade url=\"" + server.Url("/app/") + "\"/>");
        Replace(app + "device/halcyon_pro.xml", "<firmware url=\"\"/>",
                "<firmware url=\"" + server.Url("/fw") + "\"/>");
    }

    static void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = TempDir::ReadFile(file);
        // Fails the test when the copied file does not hold the empty attribute; otherwise the
        // commands would quietly reach no server.
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file;
        text.replace(at, from.size(), to);
        TempDir::WriteFile(file, text);
    }

    CliRun Served(const std::string& arguments) const {
        // Points the command line at the patched application folder and at data and config folders
        // under the test's folder, with stderr captured in a file.
        return RunCliCommand("--app-dir " + app + " --data-dir " + dir.Path() +
                                 "data --config-dir " + dir.Path() + "config " + arguments,
                             dir.Path() + "stderr.txt");
    }

    bool Requested(const std::string& path) const {
        // Compares whole paths exactly, so the doubled slashes in kArchive must match the request
        // as it was sent.
        const std::vector<std::string> requests = server.Requests();
        return std::find(requests.begin(), requests.end(), path) != requests.end();
    }

    static constexpr const char* kArchive = "/fw//mouse//firmware-106.zip";
    TestHttpServer server;
    std::string app;
};

TEST_F(ServedCommandsTest, FirmwareCheckReportsWithoutInstalling) {
    // The CRLF after the number is not part of the reported version, which reads "106".
    server.Serve("/fw/mouse/version", {200, "106\r\n"});
    const CliRun run = Served("--simulate receiver --json firmware check");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue json = Json(run);
    EXPECT_EQ(json["current"].text, "105");  // the simulated mouse's version bytes 01 05
    EXPECT_EQ(json["newest"].text, "106");
    EXPECT_TRUE(json["newer"].boolean);
    EXPECT_FALSE(Requested(kArchive));  // the notice is never accepted
}

TEST_F(ServedCommandsTest, FirmwareUpgradeOnlyWhenNewerThroughTheReceiversUpgradeInterface) {
    // The same version as the mouse's 105, so the upgrade is refused with 1 and nothing is
    // downloaded.
    server.Serve("/fw/mouse/version", {200, "105"});
    const CliRun same = Served("--simulate receiver --json firmware upgrade");
    EXPECT_EQ(same.exitCode, 1) << same.err;
    EXPECT_FALSE(Json(same)["newer"].boolean);
    EXPECT_FALSE(Requested(kArchive));

    // Newer: downloaded and written to the receiver's upgrade interface: the start
    // report, three data reports for 100 bytes (48 + 48 + 4) and the end report.
    server.Serve("/fw/mouse/version", {200, "106"});
    const std::string zip = dir.Path() + "firmware.zip";
    // 100 bytes of payload, which gives the 48 + 48 + 4 split counted below.
    ASSERT_TRUE(WriteZip(zip, {{"firmware     -106.bin", std::string(100, '\x5A')}}));
    server.Serve(kArchive, {200, TempDir::ReadFile(zip)});
    const CliRun newer = Served("--simulate receiver --wire-log '" + dir.Path() +
                                "wire.log' --json firmware upgrade");
    EXPECT_EQ(newer.exitCode, 0) << newer.err;
    EXPECT_TRUE(Json(newer)["newer"].boolean);
    EXPECT_TRUE(Requested(kArchive));
    const std::string wire = TempDir::ReadFile(dir.Path() + "wire.log");
    size_t upgradeReports = 0;
    // Counts every write to the upgrade interface in the log; searching again from at + 1 finds
    // each one exactly once.
    for (size_t at = wire.find("W U 05 02 "); at != std::string::npos;
         at = wire.find("W U 05 02 ", at + 1))
        ++upgradeReports;
    // The start report, three data reports and the end report.
    EXPECT_EQ(upgradeReports, 5u) << wire;
    EXPECT_NE(wire.find("W U 05 02 02 00 01 FF"), std::string::npos) << "no start report";
    EXPECT_NE(wire.find("W U 05 02 06 00 02 FF"), std::string::npos) << "no end report";
}

TEST_F(ServedCommandsTest, FirmwareCheckWithoutAnswerOrMouseExitsThree) {
    // Nothing served: the server answers 404, which is no version.
    EXPECT_EQ(Served("--simulate receiver firmware check").exitCode, 3);
    server.Serve("/fw/mouse/version", {200, "106"});
    EXPECT_EQ(Served("firmware check").exitCode, 3);  // no mouse: its version is unknown
}

TEST_F(ServedCommandsTest, UpdateCheckComparesWithTheRunningVersion) {
    struct Case {
        const char* answer;
        bool newer;
    };
    // The running version is 0.1.0: only a higher answer counts as newer, so the equal 0.1.0 and
    // the older 0.0.9 are not.
    for (const Case c : {Case{"0.2.0", true}, Case{"0.1.0", false}, Case{"0.0.9", false}}) {
        server.Serve("/app/version", {200, c.answer});
        const CliRun run = Served("--json update check");  // no mouse needed
        ASSERT_EQ(run.exitCode, 0) << c.answer << run.err;
        const JsonValue json = Json(run);
        EXPECT_EQ(json["current"].text, "0.1.0");
        EXPECT_EQ(json["newest"].text, c.answer);
        EXPECT_EQ(json["newer"].boolean, c.newer) << c.answer;
    }
    // A check never downloads the installer, even though 0.2.0 was newer.
    EXPECT_FALSE(Requested("/app///Mouse-Setup-0.2.0.zip"));
}

TEST_F(ServedCommandsTest, UpdateInstallOnlyWhenNewer) {
    server.Serve("/app/version", {200, "0.1.0"});
    // Not newer: refused with 1 before any download.
    EXPECT_EQ(Served("update install").exitCode, 1);

    // Newer, but the server has no installer archive.
    server.Serve("/app/version", {200, "0.2.0"});
    const CliRun run = Served("--json update install");
    // The installer is requested and the server answers 404, which gives 3.
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_TRUE(Requested("/app///Mouse-Setup-0.2.0.zip"));
}

}  // namespace
}  // namespace quillora::testing
