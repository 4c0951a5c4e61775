/*
 * Implements the profile subcommands. RunProfile checks the arguments before any engine starts,
 * then starts a PageCommand and hands it to one helper per subcommand. The helpers drive the
 * controllers the window uses: ProfileChooser yields requests for picking, exporting and
 * importing, and Profiles carries those requests out and reports effects, title and import
 * results. Each helper ends through PageCommand::Finish or Refuse, so the exit code and the --json
 * line follow one rule. Export and import set their file on the command-line dialogs before
 * pressing the chooser's button.
 */
#include "cli/ProfileCommands.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Utf8.h"
#include "cli/PageCommand.h"
#include "pages/DisplayNames.h"
#include "pages/ProfileChooser.h"
#include "pages/Profiles.h"
#include "protocol/ProfileSetup.h"

namespace quillora::cli {

const char* const kProfileHelp =
    "The four profiles of the selected model's database.\n"
    "\n"
    "  profile list              every profile: number, stored name, the name as the\n"
    "                            window shows it, and which one is active (marked *)\n"
    "  profile switch N          makes profile N (1-4) current and writes it to the mouse\n"
    "  profile rename N NAME     renames profile N; does not switch to it\n"
    "  profile export FILE       writes the current profile to FILE (no extension added)\n"
    "  profile import FILE       reads FILE into the current profile, which takes the\n"
    "                            file's name without its last four characters, and writes\n"
    "                            the profile to the mouse\n"
    "\n"
    "list, rename and export work without a device. switch needs the mouse online, as\n"
    "the window's profile button does: offline it is refused (exit 1). A profile number\n"
    "that does not exist and an empty NAME are refused (exit 1). import names each\n"
    "setting it could not take as it was on stderr and keeps its stored value; a file\n"
    "that is not a profile file is refused. Without a reachable mouse an import is\n"
    "stored and the command exits 3. With --json, list adds \"profiles\": [{\"profile\",\n"
    "\"name\", \"display_name\", \"active\"}]; switch, rename and import add \"profile\" and\n"
    "\"title\"; import adds \"skipped\": [KEY, ...].";

namespace {

// Bad usage returns before the engine starts, with a pointer to profile --help.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "quillora-cli: profile: %s (see 'profile --help')\n", problem.c_str());
    return kExitUsage;
}

// A profile number as the command line gives it: decimal digits, 1 to 4.
std::optional<int> ParseProfileNumber(const std::string& text) {
    // Only a single character '1' to '4' passes, so "01", "+1" and "5" are usage errors; "3" gives
    // 3.
    if (text.size() != 1 || text[0] < '1' || text[0] > '4')
        return std::nullopt;
    return text[0] - '0';
}

// The chooser's entry of `profile`, -1 when the database has no such profile.
int EntryOf(const ProfileChooser& chooser, int profile) {
    // Entries are matched by their profile number, not by position, and the index found is what
    // ClickEntry and EditEntry are given.
    const std::vector<ChooserEntry>& entries = chooser.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].profile == profile)
            return static_cast<int>(i);
    }
    return -1;
}

std::string NoSuchProfile(int profile) {
    return "there is no profile " + std::to_string(profile);
}

// Reads the records straight from the store; each shown name comes from ProfileDisplayName given
// the stored name and the text numbered kTextProfile.
int List(PageCommand& page, bool json) {
    std::vector<ProfileRecord> records;
    page.Device().store.ListProfiles(records);
    const std::u16string word = page.Text(kTextProfile);
    std::vector<JsonObject> items;
    for (const ProfileRecord& record : records) {
        const std::string name = ToUtf8(record.name);
        const std::string shown = ToUtf8(ProfileDisplayName(record.name, word));
        // A status of 1 marks the active profile; the JSON item and the '*' mark share this test.
        const bool active = record.status == 1;
        items.push_back(JsonObject()
                            .Add("profile", record.profile)
                            .Add("name", name)
                            .Add("display_name", shown)
                            .Add("active", active));
        // Without --json each line prints as it goes; with it the items are only collected for the
        // final line.
        if (!json)
            std::printf("%c %d %s\n", active ? '*' : ' ', record.profile, shown.c_str());
    }
    // An empty record list is taken as no database and refused; with --json that refusal is then
    // the only output.
    if (records.empty())
        return page.Refuse("profile list", "no profile database could be opened");
    // With empty effects the exit code can only come from tasks the engine failed, which Finish
    // still drains.
    return page.Finish({}, "profile list", JsonObject().AddArray("profiles", items));
}

int Switch(PageCommand& page, int profile) {
    Profiles profiles(page.Pages());
    // The profile button's own rule is checked first, so a refusal there ends the switch before a
    // chooser is built, with the page's messages on stderr.
    const PageEffects button = profiles.ProfileButton();
    if (button.refused)
        return page.Finish(button, "profile switch");
    ProfileChooser chooser(page.Pages());
    const int entry = EntryOf(chooser, profile);
    if (entry < 0)
        return page.Refuse("profile switch", NoSuchProfile(profile));
    // Clicking the entry only yields requests; Carry performs them through Profiles and gives the
    // effects to judge and the title to report.
    const ProfileAction action = profiles.Carry(chooser.ClickEntry(entry).requests);
    return page.Finish(action.effects, "profile switch",
                       JsonObject().Add("profile", profile).Add("title", ToUtf8(action.title)));
}

int Rename(PageCommand& page, int profile, const std::string& name) {
    ProfileChooser chooser(page.Pages());
    const int entry = EntryOf(chooser, profile);
    if (entry < 0)
        return page.Refuse("profile rename", NoSuchProfile(profile));
    // A missing profile is reported before an empty name; both are refusals (exit 1), not usage
    // errors.
    if (name.empty())
        return page.Refuse("profile rename", "an empty name is not stored");
    // Only the edit: closing the chooser after a rename would also switch to the profile.
    chooser.EditEntry(entry, FromUtf8(name));
    // The title is read back from the chooser after the edit, so it is the name as displayed
    // rather than the raw argument.
    return page.Finish({}, "profile rename",
                       JsonObject()
                           .Add("profile", profile)
                           .Add("title", ToUtf8(chooser.Entries()[entry].displayName)));
}

int Export(PageCommand& page, const std::string& file) {
    // SetFile comes first so the dialogs already hold FILE when the export's requests are carried
    // out.
    page.Dialogs().SetFile(file);
    ProfileChooser chooser(page.Pages());
    const ProfileAction action = Profiles(page.Pages()).Carry(chooser.PressExport().requests);
    // A file that could not be written is a refusal (exit 1), not a device failure.
    if (!action.exportedFile)
        return page.Refuse("profile export", "could not write " + file);
    return page.Finish(action.effects, "profile export", JsonObject().Add("file", file));
}

int Import(PageCommand& page, const std::string& file) {
    page.Dialogs().SetFile(file);
    ProfileChooser chooser(page.Pages());
    const ProfileAction action = Profiles(page.Pages()).Carry(chooser.PressImport().requests);
    // A file that was not imported is a refusal; an import that skipped some settings still counts
    // as imported.
    if (!action.imported)
        return page.Refuse("profile import", file + " is not a readable profile file");
    // The array is built by hand and added raw: each key quoted by JsonString, a comma before all
    // but the first, so keys a and b give ["a","b"] and none gives [].
    std::string skipped = "[";
    for (const std::string& key : action.skippedSettings) {
        std::fprintf(stderr,
                     "quillora-cli: profile import: skipped %s: its value in the file cannot "
                     "be sent; the stored value stays\n",
                     key.c_str());
        // Two appends: g++ 12 at -O3 misreads `"," + string` as an overlapping copy.
        skipped += skipped.size() > 1 ? "," : "";
        skipped += JsonString(key);
    }
    skipped += "]";
    return page.Finish(action.effects, "profile import",
                       JsonObject()
                           .Add("profile", CurrentProfile(page.Pages()))
                           .Add("title", ToUtf8(action.title))
                           .AddRaw("skipped", skipped));
}

}  // namespace

// Every argument check runs before PageCommand is built, so a usage error never starts the engine;
// a failed Start also exits kExitUsage.
int RunProfile(CliContext& context) {
    const std::vector<std::string>& args = context.options.args;
    if (args.empty())
        return Usage("missing subcommand");
    const std::string& sub = args[0];
    std::optional<int> profile;
    if (sub == "list") {
        if (args.size() != 1)
            return Usage("list takes no arguments");
    } else if (sub == "switch") {
        // The assignment inside the test keeps the parsed number for the dispatch below; a bad
        // number fails like a wrong argument count.
        if (args.size() != 2 || !(profile = ParseProfileNumber(args[1])))
            return Usage("switch needs a profile number 1-4");
    } else if (sub == "rename") {
        // The name is not checked here: an empty one reaches Rename and is refused there.
        if (args.size() != 3 || !(profile = ParseProfileNumber(args[1])))
            return Usage("rename needs a profile number 1-4 and a name");
    } else if (sub == "export" || sub == "import") {
        // Only an empty file name is a usage error here; any other is left for the export or
        // import to reject.
        if (args.size() != 2 || args[1].empty())
            return Usage(sub + " needs a file");
    } else {
        return Usage("unknown subcommand '" + sub + "'");
    }

    PageCommand page(context);
    if (!page.Start())
        return kExitUsage;
    if (sub == "list")
        return List(page, context.options.json);
    if (sub == "switch")
        return Switch(page, *profile);
    if (sub == "rename")
        return Rename(page, *profile, args[2]);
    if (sub == "export")
        return Export(page, args[1]);
    // Only import remains, since every other subcommand either returned above or was a usage
    // error.
    return Import(page, args[1]);
}

}  // namespace quillora::cli
