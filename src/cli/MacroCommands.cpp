/*
 * Runs the macro command: listing, creating, renaming, deleting, showing, setting, exporting and
 * importing the macros of the macro editor page. RunMacro looks the subcommand up in a table and
 * checks the argument count and the macro id. Only after those checks does it start a PageCommand
 * and build a MacroPage. A MacroRun bundles these with the subcommand's arguments and is passed to
 * one handler. The handler works the page as its list, radios, edits and list menu would,
 * answering file dialogs in advance. Every handler ends through the page command's Finish or
 * Refuse, and plain lines are printed only outside JSON mode.
 */
#include "cli/MacroCommands.h"

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Utf8.h"
#include "cli/Json.h"
#include "cli/PageCommand.h"
#include "pages/MacroPage.h"

namespace quillora::cli {

const char* const kMacroUsage = "macro SUBCOMMAND [ARGS]";
const char* const kMacroHelp =
    "The macros of the macro editor page, shared by every profile:\n"
    "  macro list                 every macro: id, name as the list shows it, play and delay\n"
    "                             settings\n"
    "  macro new                  a new macro named after the count; prints its id\n"
    "  macro rename ID NAME       renames it (an empty NAME keeps the stored name); buttons of\n"
    "                             the current profile bound to it show the new name\n"
    "  macro delete ID            deletes it (buttons bound to it keep their assignment)\n"
    "  macro show ID              its header and its events\n"
    "  macro set ID [--play-type N] [--play-times N] [--delay-type N] [--delay-time MS]\n"
    "                             play type 0 (count), 1 (while held), 2 (until pressed again);\n"
    "                             play times 1-999 (1-255 on newer models), only with play\n"
    "                             type 0; delay type 0 (none), 1 (recorded), 2 (fixed); delay\n"
    "                             time 1-10000 ms, only with delay type 2. Times are bounded\n"
    "                             as the page's edits bound them.\n"
    "  macro export ID FILE       writes one macro file\n"
    "  macro import FILE          reads one macro file as a new macro; prints its id\n"
    "  macro export-all FILE      writes every macro to a collection file\n"
    "  macro import-all FILE      reads a collection file; prints one new id a line\n"
    "Works without a device. Exit 1 for an ID that is not a macro, a file that cannot be\n"
    "read or written, or a setting the page does not offer; exit 2 for bad usage.";

namespace {

// Prints the message and the generic macro usage to standard error, then returns the bad-usage
// exit.
int Usage(const std::string& message) {
    std::fprintf(stderr, "quillora-cli: %s\nusage: quillora-cli [OPTIONS] %s\n", message.c_str(),
                 kMacroUsage);
    return kExitUsage;
}

// A whole decimal number (an optional sign, then digits).
bool IsNumber(const std::string& text) {
    // An optional leading sign is skipped. A lone sign or an empty string is not a number.
    size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (start >= text.size())
        return false;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    // At most nine digits are accepted, so std::stoi cannot overflow: the largest accepted value,
    // 999999999, is below 2147483647.
    return text.size() - start <= 9;
}

std::optional<int> ParseId(const std::string& text) {
    // A macro id has no sign and is above zero. '7' gives 7, while '+7', '-7' and '0' all give
    // nullopt.
    if (!IsNumber(text) || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    const int id = std::stoi(text);
    return id > 0 ? std::optional<int>(id) : std::nullopt;
}

// Both the name as the list shows it and the header's stored name are written, so a caller can
// tell the two apart.
JsonObject HeaderJson(const MacroListItem& item) {
    return JsonObject()
        .Add("macro_id", item.macroId)
        .Add("name", ToUtf8(item.name))
        .Add("stored_name", ToUtf8(item.header.name))
        .Add("play_type", item.header.play_type)
        .Add("play_times", item.header.play_times)
        .Add("delay_type", item.header.delay_type)
        .Add("delay_time", item.header.delay_time);
}

void PrintHeader(const MacroListItem& item) {
    std::printf("%d  %s  play_type=%d play_times=%d delay_type=%d delay_time=%d\n", item.macroId,
                ToUtf8(item.name).c_str(), item.header.play_type, item.header.play_times,
                item.header.delay_type, item.header.delay_time);
}

// Writes the ids as a JSON array: ids 3 and 5 give [3,5], and no ids give [].
std::string IdsJson(const std::vector<int>& ids) {
    std::string text = "[";
    // Appended piece by piece: g++ 12 at -O3 misreads `"," + std::to_string(...)` as an
    // overlapping copy (-Wrestrict).
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            text += ',';
        text += std::to_string(ids[i]);
    }
    return text + "]";
}

// One subcommand run on the started page: the page command, the macro page, and the
// subcommand's own arguments (after its name).
struct MacroRun {
    // These references point at locals of RunMacro, so a MacroRun is valid only during the one
    // handler call.
    CliContext& cli;
    PageCommand& page;
    MacroPage& macros;
    const std::vector<std::string>& args;
    std::string name;  // "macro show", for messages

    bool Json() const { return cli.options.json; }

    // Selects macro `id` as a click in the list would; false (after the refusal is
    // printed into `exit`) when the list has no such macro.
    bool Select(int id, int& exit) {
        // IndexOf gives a negative index for an unknown id. The refusal's exit code is left in
        // `exit` for the handler to return.
        const int index = macros.IndexOf(id);
        if (index < 0) {
            exit = page.Refuse(name, "there is no macro " + std::to_string(id));
            return false;
        }
        // Later actions such as DeleteMacro, the header radios and edits, and the list menu work
        // on the selected macro, so the selection has to come first.
        macros.SelectMacro(index);
        return true;
    }
};

// Lists every macro; with no macros the JSON array is empty and nothing is printed. No page action
// runs, so Finish gets empty effects.
int List(MacroRun& run) {
    std::vector<JsonObject> items;
    for (const MacroListItem& item : run.macros.State().macros) {
        items.push_back(HeaderJson(item));
        if (!run.Json())
            PrintHeader(item);
    }
    return run.page.Finish({}, run.name, JsonObject().AddArray("macros", items));
}

int New(MacroRun& run) {
    // The new macro's id comes back in newMacros, and an empty list means the database did not
    // take it.
    const MacroPageResult result = run.macros.NewMacro();
    if (result.newMacros.empty())
        return run.page.Refuse(run.name, "the database did not take the new macro");
    if (!run.Json())
        std::printf("%d\n", result.newMacros[0]);
    return run.page.Finish(result.effects, run.name,
                           JsonObject().Add("macro_id", result.newMacros[0]));
}

int Rename(MacroRun& run, int id) {
    int exit = 0;
    if (!run.Select(id, exit))
        return exit;
    // args[0] is the id and args[1] the new name, converted from UTF-8 for the page.
    const MacroPageResult result =
        run.macros.RenameMacro(run.macros.IndexOf(id), FromUtf8(run.args[1]));
    // The index is looked up again and the item is read from the result's state, so the printed
    // name is the one the list shows after the rename.
    const MacroListItem& item = result.state.macros[run.macros.IndexOf(id)];
    if (!run.Json())
        std::printf("%s\n", ToUtf8(item.name).c_str());
    return run.page.Finish(result.effects, run.name,
                           JsonObject()
                               .Add("macro_id", id)
                               .Add("name", ToUtf8(item.name))
                               .AddRaw("renamed_buttons", IdsJson(result.renamedButtons)));
}

int Delete(MacroRun& run, int id) {
    int exit = 0;
    if (!run.Select(id, exit))
        return exit;
    const MacroPageResult result = run.macros.DeleteMacro();
    // Success is judged by the list: if the id is still found after DeleteMacro, the command is
    // refused.
    if (run.macros.IndexOf(id) >= 0)
        return run.page.Refuse(run.name, "the database did not delete macro " + std::to_string(id));
    return run.page.Finish(result.effects, run.name, JsonObject().Add("macro_id", id));
}

int Show(MacroRun& run, int id) {
    int exit = 0;
    if (!run.Select(id, exit))
        return exit;
    const MacroPageState& state = run.macros.State();
    // Selected() points at a macro here because Select succeeded just above. The events in the
    // state are those of that selected macro.
    const MacroListItem& item = *state.Selected();
    std::vector<JsonObject> events;
    if (!run.Json())
        PrintHeader(item);
    for (size_t i = 0; i < state.events.size(); ++i) {
        const MacroRow& row = state.events[i];
        events.push_back(JsonObject()
                             .Add("index", static_cast<int>(i))
                             .Add("type", row.type)
                             .Add("value", row.value)
                             .Add("timestamp", row.timeStamp)
                             .Add("desc", ToUtf8(row.text)));
        if (!run.Json())
            std::printf("%3zu  %-16s type=%d value=%d timestamp=%d\n", i, ToUtf8(row.text).c_str(),
                        row.type, row.value, row.timeStamp);
    }
    return run.page.Finish(
        {}, run.name, JsonObject().AddObject("macro", HeaderJson(item)).AddArray("events", events));
}

int Set(MacroRun& run, int id) {
    // The options, as the radios and edits would take them.
    std::map<std::string, std::string> given;
    // args[0] is the id, so the options are read in pairs starting at index 1. A repeated option
    // keeps its last value, because the map entry is overwritten.
    for (size_t i = 1; i < run.args.size(); i += 2) {
        const std::string& option = run.args[i];
        if (option != "--play-type" && option != "--play-times" && option != "--delay-type" &&
            option != "--delay-time")
            return Usage("macro set: unknown option '" + option + "'");
        if (i + 1 >= run.args.size())
            return Usage("macro set: " + option + " needs a number");
        const std::string& value = run.args[i + 1];
        const bool isEdit = option == "--play-times" || option == "--delay-time";
        // An emptied edit has its own rule; the radios need a number.
        if (!IsNumber(value) && !(isEdit && value.empty()))
            return Usage("macro set: " + option + " needs a number, not '" + value + "'");
        given[option] = value;
    }
    // Every usage check comes before Select, so bad options give the usage exit even for an id
    // that is not a macro.
    if (given.empty())
        return Usage(
            "macro set needs at least one of --play-type, --play-times, --delay-type, "
            "--delay-time");

    int exit = 0;
    if (!run.Select(id, exit))
        return exit;
    // The header is read before any change, so a type missing from the command line is judged by
    // whether its edit is enabled now.
    const MacroHeaderState& header = run.macros.State().header;
    std::optional<int> delayType, playType;
    if (given.count("--delay-type")) {
        // IsNumber already vetted the value, so std::stoi cannot throw here.
        delayType = std::stoi(given["--delay-type"]);
        if (*delayType < kDelayNone || *delayType > kDelayFixed)
            return run.page.Refuse(run.name, "there is no delay type " + given["--delay-type"] +
                                                 " (0 none, 1 recorded, 2 fixed)");
    }
    if (given.count("--play-type")) {
        playType = std::stoi(given["--play-type"]);
        if (*playType < kPlayCount || *playType > kPlayToggle)
            return run.page.Refuse(run.name, "there is no play type " + given["--play-type"] +
                                                 " (0 count, 1 while held, 2 until pressed again)");
    }
    // The edits are enabled only with the radio that uses them.
    const bool delayEditable = delayType ? *delayType == kDelayFixed : header.delayTimeEnabled;
    // A type given in the same command decides editability as if its radio were clicked first. For
    // example, '--play-type 0 --play-times 5' is accepted even when the current play type is 1.
    const bool playEditable = playType ? *playType == kPlayCount : header.playTimesEnabled;
    if (given.count("--delay-time") && !delayEditable)
        return run.page.Refuse(run.name, "--delay-time applies to delay type 2 (fixed) only");
    if (given.count("--play-times") && !playEditable)
        return run.page.Refuse(run.name, "--play-times applies to play type 0 (count) only");

    // Each type is applied before its time, so the matching edit is enabled when the time is
    // typed. Nothing changes unless every check above has passed.
    if (delayType)
        run.macros.ChooseDelayType(*delayType);
    if (given.count("--delay-time"))
        run.macros.EditDelayTime(FromUtf8(given["--delay-time"]));
    if (playType)
        run.macros.ChoosePlayType(*playType);
    if (given.count("--play-times"))
        run.macros.EditPlayTimes(FromUtf8(given["--play-times"]));

    // The header is read back from the page, so the printed values are the ones the edits settled
    // on after their bounding.
    const MacroListItem& item = *run.macros.State().Selected();
    if (!run.Json())
        PrintHeader(item);
    return run.page.Finish({}, run.name, JsonObject().AddObject("macro", HeaderJson(item)));
}

int Export(MacroRun& run, std::optional<int> id, const std::string& file) {
    int exit = 0;
    // With an id, only that macro is exported; without one, the collection export runs.
    if (id) {
        if (!run.Select(*id, exit))
            return exit;
    } else {
        // The list menu offers the collection export only with a macro selected.
        if (run.macros.State().macros.empty())
            return run.page.Refuse(run.name, "there is no macro to export");
        // The first macro is selected only to make the menu offer the collection export.
        run.macros.SelectMacro(0);
    }
    // The file dialog is answered in advance, so the menu action uses this path without a prompt.
    run.page.Dialogs().SetFile(file);
    const MacroPageResult result =
        run.macros.RunListMenu(id ? kMacroMenuExport : kMacroMenuExportAll);
    // fileDone must be exactly true. Both an empty result and false are refused as a failed write.
    if (result.fileDone != std::optional<bool>(true))
        return run.page.Refuse(run.name, "could not write " + file);
    return run.page.Finish(result.effects, run.name, JsonObject().Add("file", file));
}

int Import(MacroRun& run, bool collection, const std::string& file) {
    run.page.Dialogs().SetFile(file);
    const MacroPageResult result =
        run.macros.RunListMenu(collection ? kMacroMenuImportAll : kMacroMenuImport);
    // An empty fileDone means the file was not read at all, while false means it was read but is
    // not a macro file.
    if (!result.fileDone)
        return run.page.Refuse(run.name, "there is no file " + file);
    if (!*result.fileDone)
        return run.page.Refuse(run.name, file + " is not a macro file");
    // A single import needs at least one new id. A collection may add none and still finish, with
    // an empty macro_ids array.
    if (!collection && result.newMacros.empty())
        return run.page.Refuse(run.name, "the database did not take the macro of " + file);
    if (!run.Json()) {
        for (int macroId : result.newMacros)
            std::printf("%d\n", macroId);
    }
    JsonObject extra;
    // The single-import branch reads newMacros[0], which the check above ensures exists.
    if (collection)
        extra.AddRaw("macro_ids", IdsJson(result.newMacros));
    else
        extra.Add("macro_id", result.newMacros[0]);
    return run.page.Finish(result.effects, run.name, extra);
}

// One row of the subcommand table: the name, the bounds on the argument count after it, and
// whether the first argument is a macro id.
struct Subcommand {
    const char* name;
    size_t minArgs, maxArgs;  // after the subcommand's name
    bool takesId;             // the first argument is a macro id
};

// 'set' allows 1 to 99 arguments: the id followed by option pairs, which Set checks itself.
constexpr Subcommand kSubcommands[] = {
    {"list", 0, 0, false},       {"new", 0, 0, false},    {"rename", 2, 2, true},
    {"delete", 1, 1, true},      {"show", 1, 1, true},    {"set", 1, 99, true},
    {"export", 2, 2, true},      {"import", 1, 1, false}, {"export-all", 1, 1, false},
    {"import-all", 1, 1, false},
};

}  // namespace

int RunMacro(CliContext& context) {
    const std::vector<std::string>& all = context.options.args;
    if (all.empty())
        return Usage("macro needs a subcommand");
    const Subcommand* sub = nullptr;
    // The names are unique, so the loop finds at most one match.
    for (const Subcommand& candidate : kSubcommands) {
        if (all[0] == candidate.name)
            sub = &candidate;
    }
    if (sub == nullptr)
        return Usage("macro: unknown subcommand '" + all[0] + "'");
    // The subcommand's name is dropped, so args[0] is its first real argument.
    const std::vector<std::string> args(all.begin() + 1, all.end());
    const std::string name = std::string("macro ") + sub->name;
    // For example, 'macro rename 3' has one argument where two are needed, so it exits with bad
    // usage.
    if (args.size() < sub->minArgs || args.size() > sub->maxArgs)
        return Usage(name + ": wrong number of arguments");
    std::optional<int> id;
    if (sub->takesId) {
        id = ParseId(args[0]);
        if (!id)
            return Usage(name + ": '" + args[0] + "' is not a macro id");
    }

    // The page command starts only after every usage check, so bad usage ends before it starts.
    PageCommand page(context);
    if (!page.Start())
        return kExitUsage;
    // The macro page receives the engine's current language.
    MacroPage macros(page.Pages(), page.Engine().Texts().Language());
    MacroRun run{context, page, macros, args, name};

    const std::string subcommand = sub->name;
    if (subcommand == "list")
        return List(run);
    if (subcommand == "new")
        return New(run);
    if (subcommand == "rename")
        return Rename(run, *id);
    if (subcommand == "delete")
        return Delete(run, *id);
    if (subcommand == "show")
        return Show(run, *id);
    if (subcommand == "set")
        return Set(run, *id);
    if (subcommand == "export")
        return Export(run, id, args[1]);
    if (subcommand == "export-all")
        return Export(run, std::nullopt, args[0]);
    if (subcommand == "import")
        return Import(run, false, args[0]);
    // Every other name is handled above, so only import-all reaches this line.
    return Import(run, true, args[0]);
}

}  // namespace quillora::cli
