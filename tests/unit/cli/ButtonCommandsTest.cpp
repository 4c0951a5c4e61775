// The button commands of quillora-cli, run as a user runs them against the simulated
// mouse: what each form stores and puts into the mouse, and its exit codes.

#include <map>
#include <optional>
#include <sstream>

#include "app/Utf8.h"
#include "store/DataStore.h"
#include "support/CliRunner.h"

namespace quillora::testing {
namespace {

// The members of a flat JSON object, strings unquoted and other values as written.
// Nothing when the text is not one such object (nested values are kept as text).
std::optional<std::map<std::string, std::string>> ParseObject(const std::string& text) {
    // Maps each key to its value text; because of the plain assignment below, a repeated key keeps
    // its last value.
    std::map<std::string, std::string> members;
    std::size_t i = 0;
    // Skips only blanks and newlines, which is what the program's JSON output contains; tabs and
    // carriage returns are not skipped.
    auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n'))
            ++i;
    };
    // Expects i at an opening quote and leaves i just past the closing one. A backslash drops
    // itself and keeps the next character literally, so an escaped n comes back as the letter n.
    // Gives nothing if the quote is missing or the string never closes.
    auto readString = [&]() -> std::optional<std::string> {
        if (i >= text.size() || text[i] != '"')
            return std::nullopt;
        std::string out;
        for (++i; i < text.size() && text[i] != '"'; ++i) {
            // A backslash as the very last character leaves the string unterminated.
            if (text[i] == '\\' && ++i >= text.size())
                return std::nullopt;
            out += text[i];
        }
        if (i >= text.size())
            return std::nullopt;
        ++i;
        return out;
    };
    skip();
    // The brace is consumed here, and the parse is refused when the first non-blank is not one.
    if (i >= text.size() || text[i++] != '{')
        return std::nullopt;
    // Stops at the closing brace or at the end of the text. Reaching the end means no brace was
    // found, and the check after the loop refuses that.
    for (skip(); i < text.size() && text[i] != '}';) {
        const std::optional<std::string> key = readString();
        skip();
        if (!key || i >= text.size() || text[i++] != ':')
            return std::nullopt;
        skip();
        std::string value;
        // At the end of the text, text[i] reads the string's terminating null. The else branch
        // then collects nothing, and the end check refuses the object.
        if (text[i] == '"') {
            const std::optional<std::string> s = readString();
            if (!s)
                return std::nullopt;
            value = *s;
        } else {
            // An unquoted value runs to the first comma or closing brace at depth zero. For
            // example, `[1,2]` rises to depth 1 at '[', keeps its comma, and falls back to 0 at
            // ']', so the value is "[1,2]".
            int depth = 0;
            for (; i < text.size(); ++i) {
                const char c = text[i];
                if (depth == 0 && (c == ',' || c == '}'))
                    break;
                // The end test comes before the depth update, so a '}' at depth zero ends the
                // value, while a nested one lowers the depth and is kept.
                depth += (c == '[' || c == '{') ? 1 : (c == ']' || c == '}') ? -1 : 0;
                value += c;
            }
        }
        // Values are stored as raw text, so true stays "true" and 3 stays "3"; the tests compare
        // them as strings.
        members[*key] = value;
        skip();
        if (i < text.size() && text[i] == ',')
            ++i;
        skip();
    }
    // Text after the closing brace is not checked.
    if (i >= text.size())
        return std::nullopt;
    return members;
}

// Each test gets a fresh temporary folder from CliTest, and Cli runs the built program against it,
// so every test starts from the mouse's defaults.
class ButtonCommands : public CliTest {
  protected:
    // The three bytes of key `key` in the simulated mouse's button table.
    std::string SlotOnMouse(int key) const {
        // The simulated mouse's state file is read afresh on each call, so it shows what the
        // latest CLI run left on the device.
        std::istringstream lines(
            TempDir::ReadFile(dir.Path() + "data/simulated-halcyon_pro.mouse"));
        for (std::string line; std::getline(lines, line);) {
            // The 13 skips "button_table=". Each slot is 8 characters, such as "10 04 00", plus
            // one separator, so key 3 starts at 13 + 27 = 40.
            if (line.starts_with("button_table="))
                return line.substr(13 + 9 * key, 8);
        }
        // This marker never equals a slot, so a missing table fails the comparison visibly.
        return "<no table>";
    }
    // The last complete macro stream the mouse received.
    std::string MacroOnMouse() const {
        std::istringstream lines(
            TempDir::ReadFile(dir.Path() + "data/simulated-halcyon_pro.mouse"));
        for (std::string line; std::getline(lines, line);) {
            // Returns the text after "macro=" on the first line that starts with it.
            if (line.starts_with("macro="))
                return line.substr(6);
        }
        return "<no macro>";
    }
    // A macro of `events` key events (A down, A up, …) in the model's database.
    int CreateMacro(int events) {
        // Opens the same database that the CLI uses under the folder's data directory, so the CLI
        // can find the macro by its id.
        DataStore store;
        EXPECT_TRUE(store.OpenDatabase(dir.Path() + "data", u"halcyon_pro"));
        const int id = store.CreateMacro(u"Custom 1");
        std::vector<MacroEventRecord> records;
        for (int i = 0; i < events; ++i)
            records.push_back({0, id, i % 2 == 0 ? 2 : 3, i, 0x41, 0, u"A"});
        store.AddMacroEvents(records);
        return id;
    }
};

// Every case rebinds key 3, so each run overwrites the previous one. Each case is checked against
// both the stored record in the JSON and the three slot bytes on the mouse.
TEST_F(ButtonCommands, EachFormStoresItsFunctionAndReachesTheMouse) {
    struct Case {
        std::string args;
        std::string type, value, value2, description;
        std::string slot;
    };
    const Case cases[] = {
        {"3 mouse 2", "1", "2", "0", "Middle click", "10 04 00"},
        {"3 media 8", "3", "8", "0", "Mute", "80 E2 00"},
        {"3 shortcut 10", "8", "10", "0", "Paste", "70 01 19"},
        {"3 dpi 2", "5", "2", "0", "DPI -", "40 03 00"},
        {"3 special 1", "6", "1", "0", "Polling rate switch", "60 04 00"},
        {"3 keyboard --shift --ctrl a", "2", "4", "3", "Shift+ Ctrl + A", "70 03 04"},
        {"3 keyboard F5", "2", "62", "0", "F5", "70 00 3E"},
        {"3 keyboard --win --alt", "2", "0", "12", "Win+ Alt", "70 0C 00"},
        {"3 fire 3 300", "7", "5", "255", "Rapid fire", "30 05 FF"},
        {"3 disable", "9", "1", "0", "Disable", "60 00 00"},
        {"3 reset", "0", "0", "0", "Back", "10 08 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = Cli("--simulate cable --json button " + c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto json = ParseObject(run.out);
        // An ASSERT inside the loop ends the whole test, not only this case.
        ASSERT_TRUE(json) << run.out;
        EXPECT_EQ(json->at("ok"), "true");
        EXPECT_EQ(json->at("key"), "3");
        EXPECT_EQ(json->at("macro_type"), c.type);
        EXPECT_EQ(json->at("macro_value"), c.value);
        EXPECT_EQ(json->at("macro_value2"), c.value2);
        EXPECT_EQ(json->at("description"), c.description);
        // Reading the mouse file proves that the change reached the device, not only the store.
        EXPECT_EQ(SlotOnMouse(3), c.slot);
    }
}

TEST_F(ButtonCommands, MacroIsSentAndBound) {
    // Disabling key 4 first lets the last check show that binding a macro to key 2 leaves other
    // slots alone.
    ASSERT_EQ(Cli("--simulate cable button 4 disable").exitCode, 0);
    // Two events give one down and one up, well inside the limit.
    const int id = CreateMacro(2);
    const CliRun run = Cli("--simulate cable --json button 2 macro " + std::to_string(id));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto json = ParseObject(run.out);
    ASSERT_TRUE(json) << run.out;
    EXPECT_EQ(json->at("macro_type"), "4");
    EXPECT_EQ(json->at("description"), "Custom 1");
    EXPECT_EQ(MacroOnMouse(), "02 30 01 00 04 B0 01 00 04");
    EXPECT_EQ(SlotOnMouse(2), "90 22 01");
    EXPECT_EQ(SlotOnMouse(4), "60 00 00") << "the earlier assignment stays";
}

TEST_F(ButtonCommands, ResetAllBringsEveryDefaultBack) {
    ASSERT_EQ(Cli("--simulate cable button 3 disable").exitCode, 0);
    ASSERT_EQ(Cli("--simulate cable button 1 media 2").exitCode, 0);
    const CliRun run = Cli("--simulate cable --json button reset-all");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The reply lists each key with its default description in compact JSON, so the search text
    // has no spaces.
    EXPECT_NE(run.out.find("{\"key\":3,\"description\":\"Back\"}"), std::string::npos) << run.out;
    // Keys 1 and 3 were both changed above, and both must be back at their defaults.
    EXPECT_EQ(SlotOnMouse(1), "10 02 00");
    EXPECT_EQ(SlotOnMouse(3), "10 08 00");
}

TEST_F(ButtonCommands, RefusalsExitOne) {
    // The immediately invoked lambda first makes the database with a settings run, then stores a
    // macro of 102 events. The macro case below expects this to exceed the event limit.
    const int tooLong = [&] {
        EXPECT_EQ(Cli("--simulate cable settings").exitCode, 0);  // makes the database
        return CreateMacro(102);
    }();
    struct Case {
        std::string args;
        std::string error;  // in stderr
    };
    // The cases cover the locked primary key (key 0) in every form, an unknown key, values the
    // kind does not offer, an absent macro, one over the event limit, and a modifier given as the
    // key.
    const Case cases[] = {
        {"0 mouse 3", "Left button locked"},
        {"0 keyboard B", "Left button locked"},
        {"0 fire 10 2", "Left button locked"},
        {"0 disable", "Left button locked"},
        {"9 mouse 2", "no button with key value 9"},
        {"3 mouse 9", "offers no value 9"},
        {"3 special 3", "offers no value 3"},
        {"3 macro 777", "no macro 777"},
        {"3 macro " + std::to_string(tooLong), "maximum number of events"},
        {"3 keyboard Shift", "modifier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = Cli("--simulate cable --json button " + c.args);
        // A refusal exits 1 but still prints a JSON object with ok false on stdout.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        const auto json = ParseObject(run.out);
        ASSERT_TRUE(json) << run.out;
        EXPECT_EQ(json->at("ok"), "false");
    }
    // After all the refusals, keys 0 and 3 still hold their defaults, so no refused command
    // reached the mouse.
    EXPECT_EQ(SlotOnMouse(0), "10 01 00");
    EXPECT_EQ(SlotOnMouse(3), "10 08 00");
    // The primary button can still be reset.
    EXPECT_EQ(Cli("--simulate cable button 0 reset").exitCode, 0);
}

// Missing, non-numeric, negative and extra arguments, unknown kinds and unknown options are usage
// errors: they exit 2 and stderr mentions the button command.
TEST_F(ButtonCommands, BadUsageExitsTwo) {
    for (const char* args :
         {"", "3", "x mouse 1", "-1 mouse 1", "3 mouse", "3 mouse two", "3 mouse 1 2", "3 wheel 1",
          "3 keyboard", "3 keyboard Nokey", "3 keyboard A B", "3 keyboard --meta A", "3 fire 10",
          "3 fire ten 1", "3 disable now", "reset-all now"}) {
        const CliRun run = Cli(std::string("--simulate cable button ") + args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.err.find("button"), std::string::npos) << args;
    }
    // Help exits 0 and prints its usage to stdout.
    const CliRun help = Cli("button --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("button KEY keyboard [--ctrl]"), std::string::npos) << help.out;
}

TEST_F(ButtonCommands, WithoutAReachableMouseTheChangeIsStoredAndExitsThree) {
    // With the receiver's mouse off, the change cannot be sent, so the run exits 3. The reply
    // still shows macro_value 2 because the store kept it.
    const CliRun off = Cli("--simulate receiver:mouse=off --json button 3 mouse 2");
    EXPECT_EQ(off.exitCode, 3) << off.err;
    const auto json = ParseObject(off.out);
    ASSERT_TRUE(json) << off.out;
    EXPECT_EQ(json->at("ok"), "false");
    EXPECT_EQ(json->at("macro_value"), "2") << "stored all the same";

    // With nak=1 the cabled mouse refuses the exchange, which also exits 3.
    const CliRun nak = Cli("--simulate cable:nak=1 button 3 disable");
    EXPECT_EQ(nak.exitCode, 3) << nak.err;
    // A later run on a working cable sends its own assignment, and the slot shows it regardless of
    // the refused run before.
    const CliRun later = Cli("--simulate cable --json button 3 fire 20 2");
    EXPECT_EQ(later.exitCode, 0) << later.err;
    EXPECT_EQ(SlotOnMouse(3), "30 14 02");
}

}  // namespace
}  // namespace quillora::testing
