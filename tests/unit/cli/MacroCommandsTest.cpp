// quillora-cli macro ...: the macro page's list, header and files from the command line,
// run as the built program.

#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/JsonValue.h"

namespace quillora::testing {
namespace {

// Runs each command on the cabled simulated mouse with --json, against a fresh store in the test's
// folder.
class MacroCommandsTest : public CliTest {
  protected:
    // The command on the cabled simulated mouse, with --json, parsed.
    JsonValue JsonOf(const std::string& command, int expectedExit = 0) {
        const CliRun run = Cli("--simulate cable --json " + command);
        EXPECT_EQ(run.exitCode, expectedExit) << command << "\n" << run.err;
        const std::optional<JsonValue> json = ParseJson(run.out);
        EXPECT_TRUE(json.has_value()) << command << ": " << run.out;
        return json.value_or(JsonValue{});
    }
    std::string Reference(const std::string& name) const {
        // Reference files come from the source tree, through the QUILLORA_SOURCE_DIR definition.
        return std::string(QUILLORA_SOURCE_DIR) + "/tests/data/exchange/" + name;
    }
};

TEST_F(MacroCommandsTest, NewListRenameShowAndDelete) {
    // In a fresh store, ids start at 1 and rise by one for each new macro.
    EXPECT_EQ(JsonOf("macro new")["macro_id"].number, 1);
    EXPECT_EQ(JsonOf("macro new")["macro_id"].number, 2);

    const JsonValue renamed = JsonOf("macro rename 1 Reload");
    EXPECT_EQ(renamed["name"].text, "Reload");

    // Listed in id order. A new macro has play_type 0, play_times 1, delay_type 1 and delay_time
    // 0, and the unrenamed second one is named "Custom 2".
    const JsonValue list = JsonOf("macro list");
    EXPECT_TRUE(list["ok"].boolean);
    ASSERT_EQ(list["macros"].items.size(), 2u);
    const JsonValue& first = list["macros"].items[0];
    EXPECT_EQ(first["macro_id"].number, 1);
    EXPECT_EQ(first["name"].text, "Reload");
    EXPECT_EQ(first["play_type"].number, 0);
    EXPECT_EQ(first["play_times"].number, 1);
    EXPECT_EQ(first["delay_type"].number, 1);
    EXPECT_EQ(first["delay_time"].number, 0);
    EXPECT_EQ(list["macros"].items[1]["name"].text, "Custom 2");

    // Show returns the macro's record next to its events array, which is empty for a new macro.
    const JsonValue shown = JsonOf("macro show 2");
    EXPECT_EQ(shown["macro"]["name"].text, "Custom 2");
    EXPECT_EQ(shown["events"].kind, JsonValue::Kind::Array);
    EXPECT_TRUE(shown["events"].items.empty());

    JsonOf("macro delete 2");
    const JsonValue after = JsonOf("macro list");
    ASSERT_EQ(after["macros"].items.size(), 1u);
    EXPECT_EQ(after["macros"].items[0]["macro_id"].number, 1);
}

TEST_F(MacroCommandsTest, PlainOutputPrintsTheNewIds) {
    // Without --json each new id is printed on its own line. The three macros of the collection
    // follow ids 1 and 2, so they get 3, 4 and 5.
    EXPECT_EQ(Cli("--simulate cable macro new").out, "1\n");
    EXPECT_EQ(Cli("--simulate cable macro import " + Reference("macro.xml")).out, "2\n");
    EXPECT_EQ(Cli("--simulate cable macro import-all " + Reference("macro_collection.xml")).out,
              "3\n4\n5\n");
}

TEST_F(MacroCommandsTest, WorksWithoutADevice) {
    // With the receiver's mouse off, macro commands still succeed, since they touch only the
    // store.
    const std::string offline = "--simulate receiver:mouse=off ";
    EXPECT_EQ(Cli(offline + "macro new").exitCode, 0);
    EXPECT_EQ(Cli(offline + "macro set 1 --play-type 2").exitCode, 0);
    const CliRun run = Cli(offline + "--json macro show 1");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::optional<JsonValue> json = ParseJson(run.out);
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["macro"]["play_type"].number, 2);
}

TEST_F(MacroCommandsTest, SetBoundsTheTimesAsTheEditsDo) {
    JsonOf("macro new");
    struct Case {
        std::string options;
        const char* field;
        long long stored;
    };
    // The cases run in order on the same macro, so each starts from what the last one left. For
    // example, delay-time 0 under delay-type 2 is stored as 1, 20000 becomes 10000, an empty time
    // becomes 10, and play-times is held between 1 and 999.
    const Case cases[] = {
        {"--delay-type 2 --delay-time 0", "delay_time", 1},
        {"--delay-time 20000", "delay_time", 10000},
        {"--delay-time 250", "delay_time", 250},
        {"--delay-time ''", "delay_time", 10},
        {"--play-times 5000", "play_times", 999},
        {"--play-times -3", "play_times", 1},
        {"--play-times 42", "play_times", 42},
        {"--play-type 1", "play_type", 1},
        {"--delay-type 0", "delay_type", 0},
    };
    for (const Case& c : cases) {
        const JsonValue set = JsonOf("macro set 1 " + c.options);
        // A fresh show is checked as well as the reply, so the bounded value was stored and not
        // only echoed.
        EXPECT_EQ(set["macro"][c.field].number, c.stored) << c.options;
        EXPECT_EQ(JsonOf("macro show 1")["macro"][c.field].number, c.stored) << c.options;
    }
}

TEST_F(MacroCommandsTest, SetRefusesWhatTheRadiosAndEditsDoNotOffer) {
    JsonOf("macro new");
    // Each option set is refused with exit 1 and "refused" on stderr; they all run against the new
    // macro's defaults.
    for (const std::string options :
         {"--delay-type 3", "--play-type -1", "--delay-time 50", "--play-type 2 --play-times 4"}) {
        const CliRun run = Cli("--simulate cable macro set 1 " + options);
        EXPECT_EQ(run.exitCode, 1) << options;
        EXPECT_NE(run.err.find("refused"), std::string::npos) << run.err;
    }
    // Nothing of a refused command is stored, not even its acceptable parts.
    const JsonValue shown = JsonOf("macro show 1");
    // The defaults survive, so even the accepted parts of a refused command were not kept.
    EXPECT_EQ(shown["macro"]["play_type"].number, 0);
    EXPECT_EQ(shown["macro"]["play_times"].number, 1);
    EXPECT_EQ(shown["macro"]["delay_type"].number, 1);
}

TEST_F(MacroCommandsTest, AMacroThatDoesNotExistIsRefused) {
    JsonOf("macro new");
    // An explicit vector makes every element a std::string, including the export command built by
    // concatenation.
    for (const std::string& command : std::vector<std::string>{
             "macro show 7", "macro rename 7 X", "macro delete 7", "macro set 7 --play-type 1",
             "macro export 7 " + dir.Path() + "x.xml"}) {
        const JsonValue json = JsonOf(command, 1);
        EXPECT_FALSE(json["ok"].boolean) << command;
        EXPECT_EQ(json["error"].text, "there is no macro 7") << command;
    }
}

TEST_F(MacroCommandsTest, BadUsageExitsTwo) {
    // Missing or unknown subcommands, extra arguments, ids that are non-numeric, zero or negative,
    // missing options or values, and unknown options all exit 2 with a message on stderr.
    for (const std::string command :
         {"macro", "macro bogus", "macro list extra", "macro rename 1", "macro show abc",
          "macro show 0", "macro delete -1", "macro set 1", "macro set 1 --play-type x",
          "macro set 1 --speed 3", "macro set 1 --play-type", "macro export 1",
          "macro import-all"}) {
        const CliRun run = Cli("--simulate cable " + command);
        EXPECT_EQ(run.exitCode, 2) << command;
        EXPECT_FALSE(run.err.empty()) << command;
    }
}

TEST_F(MacroCommandsTest, FileProblemsAreRefused) {
    EXPECT_EQ(JsonOf("macro import " + dir.Path() + "missing.xml", 1)["ok"].boolean, false);
    // A profile file is not a macro file, so importing it is refused like a missing file.
    EXPECT_EQ(JsonOf("macro import " + Reference("profile.xml"), 1)["ok"].boolean, false);
    // The collection export is offered with a macro selected, so it needs one.
    EXPECT_EQ(JsonOf("macro export-all " + dir.Path() + "all.xml", 1)["ok"].boolean, false);
    JsonOf("macro new");
    // Export into a folder that does not exist fails with exit 1.
    EXPECT_EQ(JsonOf("macro export 1 " + dir.Path() + "no/folder/one.xml", 1)["ok"].boolean, false);
}

TEST_F(MacroCommandsTest, ExportThenImportGivesAnIdenticalFile) {
    const int imported = JsonOf("macro import " + Reference("macro.xml"))["macro_id"].number;
    const JsonValue events = JsonOf("macro show " + std::to_string(imported))["events"];
    ASSERT_EQ(events.items.size(), 3u);
    EXPECT_EQ(events.items[0]["desc"].text, "\u2193  A");
    EXPECT_EQ(events.items[1]["value"].number, 50);
    EXPECT_EQ(events.items[2]["timestamp"].number, 1002);

    const std::string first = dir.Path() + "first.xml";
    const std::string second = dir.Path() + "second.xml";
    JsonOf("macro export " + std::to_string(imported) + " " + first);
    // Exporting the imported macro reproduces the reference file byte for byte.
    EXPECT_EQ(TempDir::ReadFile(first), TempDir::ReadFile(Reference("macro.xml")));
    const int again = JsonOf("macro import " + first)["macro_id"].number;
    // A second import makes a new macro, and its export must match the first export exactly.
    EXPECT_NE(again, imported);
    JsonOf("macro export " + std::to_string(again) + " " + second);
    EXPECT_EQ(TempDir::ReadFile(second), TempDir::ReadFile(first));
}

TEST_F(MacroCommandsTest, CollectionExportThenImportGivesAnIdenticalFile) {
    const JsonValue imported = JsonOf("macro import-all " + Reference("macro_collection.xml"));
    ASSERT_EQ(imported["macro_ids"].items.size(), 3u);

    const std::string first = dir.Path() + "first.xml";
    JsonOf("macro export-all " + first);
    EXPECT_EQ(TempDir::ReadFile(first), TempDir::ReadFile(Reference("macro_collection.xml")));

    // Importing it again doubles the macros, names and all.
    const JsonValue again = JsonOf("macro import-all " + first);
    EXPECT_EQ(again["macro_ids"].items.size(), 3u);
    // Three macros imported twice give six in the list.
    EXPECT_EQ(JsonOf("macro list")["macros"].items.size(), 6u);
}

}  // namespace
}  // namespace quillora::testing
