/*
 * Runs the DPI-page commands: DPI levels, the level count, the active level, level colours and
 * reset, report rate, lift-off, sensor options, the light-off timeout, the two motion check boxes
 * and the button response time. Every runner checks its arguments first and returns the usage exit
 * before any page work. It then goes through RunOnPage, which starts a PageCommand, builds and
 * refreshes a DpiPage and hands both to a lambda. The lambda acts on the page as a click or edit
 * would, fills in a refusal reason and extra JSON fields, and returns the page's effects.
 * RunOnPage turns those effects into the exit code and output.
 */
#include "cli/DpiCommands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/Utf8.h"
#include "cli/NumberArgs.h"
#include "cli/PageCommand.h"
#include "pages/DpiPage.h"

namespace quillora::cli {
namespace {

// Prints the usage line to standard error and returns the bad-usage exit; no page has been started
// at that point.
int Usage(const char* usage) {
    std::fprintf(stderr, "quillora-cli: usage: %s\n", usage);
    return kExitUsage;
}

// A 0 or 1 argument, as a check box takes it.
std::optional<bool> ParseSwitch(const std::string& text) {
    // Only the exact strings '0' and '1' count. Arguments such as 'true', '01' or an empty string
    // give nullopt, and so the usage exit.
    if (text == "0")
        return false;
    if (text == "1")
        return true;
    return std::nullopt;
}

// Runs `act` on the refreshed page and finishes the command. An action the page
// refused without a message (a control it does not offer) is reported with `reason`.
template <typename Act>
int RunOnPage(CliContext& context, const std::string& name, Act&& act) {
    PageCommand command(context);
    // If Start fails, the command ends with the usage exit before any page is built.
    if (!command.Start())
        return kExitUsage;
    DpiPage page(command.Pages());
    // The page is refreshed before the action, so both the action and the reason text read a
    // current view, for example the shown level count.
    page.Refresh();
    std::string reason;
    JsonObject extra;
    // The lambda may set `reason` whether or not the action is refused. The reason is used only
    // when the page refused without any messages of its own.
    const PageEffects effects = act(command, page, reason, extra);
    // A refusal that carries page messages goes to Finish together with those messages instead. A
    // refusal with no messages and an empty reason falls back to 'not offered'.
    if (effects.refused && effects.messages.empty())
        return command.Refuse(name, reason.empty() ? "not offered" : reason);
    return command.Finish(effects, name, extra);
}

// Builds the refusal for a level outside the shown count, using the page's current view. For
// example, with 4 levels shown, level 5 gives 'level 5 is not shown (levels 0 to 3)'.
std::string LevelNotShown(int level, const DpiPage& page) {
    return "level " + std::to_string(level) + " is not shown (levels 0 to " +
           std::to_string(page.View().levelCount - 1) + ")";
}

int RunDpiLevel(CliContext& context, const std::vector<std::string>& args) {
    // Both numbers are parsed only when there are exactly three arguments ('level', I, VALUE). Any
    // other count leaves both empty, which gives the usage exit.
    const auto level = args.size() == 3 ? ParseIntArg(args[1]) : std::nullopt;
    const auto value = args.size() == 3 ? ParseIntArg(args[2]) : std::nullopt;
    if (!level || !value)
        return Usage("dpi level I VALUE");
    return RunOnPage(context, "dpi level",
                     [&](PageCommand&, DpiPage& page, std::string& reason, JsonObject& extra) {
                         // The page settles the typed value, and result.value is what it settled
                         // on. That settled value, not the typed one, is what gets printed and put
                         // in the JSON.
                         const DpiLevelResult result = page.LevelValueEdited(*level, *value);
                         reason = LevelNotShown(*level, page);
                         if (!result.effects.refused) {
                             extra.Add("level", *level).Add("value", result.value);
                             // In JSON mode this line is left out, so standard output holds only
                             // the single object.
                             if (!context.options.json)
                                 std::printf("level %d: %d\n", *level, result.value);
                         }
                         return result.effects;
                     });
}

int RunDpiCount(CliContext& context, const std::vector<std::string>& args) {
    const auto count = args.size() == 2 ? ParseIntArg(args[1]) : std::nullopt;
    if (!count)
        return Usage("dpi count N");
    return RunOnPage(context, "dpi count",
                     [&](PageCommand&, DpiPage& page, std::string& reason, JsonObject& extra) {
                         // The page answers with the level that is active after the change. For
                         // example, choosing count 2 while level 4 is active gives dpi_index 1.
                         const DpiCountResult result = page.CountChosen(*count);
                         reason =
                             "the level count runs from 1 to " + std::to_string(kDpiMaxLevelCount);
                         // These fields are added even when the page refuses. A refusal without
                         // messages goes to Refuse, which never sees `extra`, so they are dropped.
                         extra.Add("dpi_count", *count).Add("dpi_index", result.selectedLevel);
                         return result.effects;
                     });
}

int RunDpiSelect(CliContext& context, const std::vector<std::string>& args) {
    const auto level = args.size() == 2 ? ParseIntArg(args[1]) : std::nullopt;
    if (!level)
        return Usage("dpi select I");
    return RunOnPage(context, "dpi select",
                     [&](PageCommand&, DpiPage& page, std::string& reason, JsonObject& extra) {
                         // LevelClicked acts as a click on the level and makes it active;
                         // result.value is that level's value, which is added to the JSON.
                         const DpiLevelResult result = page.LevelClicked(*level);
                         reason = LevelNotShown(*level, page);
                         extra.Add("dpi_index", *level).Add("value", result.value);
                         return result.effects;
                     });
}

int RunDpiColour(CliContext& context, const std::vector<std::string>& args) {
    const auto level = args.size() == 3 ? ParseIntArg(args[1]) : std::nullopt;
    const auto colour = args.size() == 3 ? ParseColourArg(args[2]) : std::nullopt;
    if (!level || !colour)
        return Usage("dpi color I #RRGGBB");
    return RunOnPage(
        context, "dpi color",
        [&](PageCommand& command, DpiPage& page, std::string& reason, JsonObject& extra) {
            // The colour is handed to the dialogs before the click. The palette that the click
            // opens then answers with this colour instead of waiting for a choice.
            command.Dialogs().SetColour(*colour);
            DpiColourResult result = page.LevelColourClicked(*level);
            reason = LevelNotShown(*level, page);
            // A cancelled palette is turned into a refusal here, so a black colour ends as a
            // refused command carrying this reason.
            if (result.cancelled) {
                // The palette window gives black when it is closed: black cannot be chosen.
                result.effects.refused = true;
                reason = "black (#000000) is the palette's cancel";
            }
            // The cast selects the long long overload of Add, so the colour is written as a plain
            // JSON number.
            extra.Add("level", *level).Add("color", static_cast<long long>(result.colour));
            return result.effects;
        });
}

int RunDpiReset(CliContext& context, const std::vector<std::string>& args) {
    if (args.size() != 1)
        return Usage("dpi reset");
    return RunOnPage(
        context, "dpi reset", [&](PageCommand& command, DpiPage& page, std::string&, JsonObject&) {
            // The confirmation is answered in advance, so ResetToDefaults passes its question
            // without a prompt.
            command.Dialogs().AcceptQuestion(kTextDpiResetTitle, kTextDpiResetQuestion);
            return page.ResetToDefaults();
        });
}

// The report rates by their frequency.
std::optional<int> RateCodeOfHertz(int hertz) {
    switch (hertz) {
        case 125:
            return 8;
        case 250:
            return 4;
        case 500:
            return 2;
        case 1000:
            return 1;
        case 2000:
            return 16;
        case 4000:
            return 32;
        case 8000:
            return 64;
        default:
            return std::nullopt;
    }
}

// Shared by wakeup and closelight. It takes exactly one argument, '0' or '1', and applies it to
// the given motion option. No reason is set, so a refusal without messages reports 'not offered'.
int RunSwitch(CliContext& context, const char* name, const char* usage, MotionOption option) {
    const auto& args = context.options.args;
    const auto checked = args.size() == 1 ? ParseSwitch(args[0]) : std::nullopt;
    if (!checked)
        return Usage(usage);
    return RunOnPage(context, name, [&](PageCommand&, DpiPage& page, std::string&, JsonObject&) {
        return page.MotionOptionToggled(option, *checked);
    });
}

}  // namespace

// Dispatches on the first argument. Each subcommand receives the whole argument list, its own name
// included, which is why their counts include it. No argument, or an unknown action, gives the
// full usage line.
int RunDpi(CliContext& context) {
    const std::vector<std::string>& args = context.options.args;
    const std::string action = args.empty() ? "" : args[0];
    if (action == "level")
        return RunDpiLevel(context, args);
    if (action == "count")
        return RunDpiCount(context, args);
    if (action == "select")
        return RunDpiSelect(context, args);
    if (action == "color")
        return RunDpiColour(context, args);
    if (action == "reset")
        return RunDpiReset(context, args);
    return Usage("dpi level I VALUE | count N | select I | color I #RRGGBB | reset");
}

int RunRate(CliContext& context) {
    const auto& args = context.options.args;
    const auto hertz = args.size() == 1 ? ParseIntArg(args[0]) : std::nullopt;
    if (!hertz)
        return Usage("rate HZ");
    return RunOnPage(context, "rate",
                     [&](PageCommand&, DpiPage& page, std::string& reason, JsonObject& extra) {
                         std::string offered;
                         // The offered rates are taken from the captions in the page's view and
                         // joined with ', ', so the refusal names exactly the rates this page
                         // shows.
                         for (const DpiListItem& item : page.View().reportRates) {
                             offered += offered.empty() ? "" : ", ";
                             offered += ToUtf8(item.caption);
                         }
                         reason = std::to_string(*hertz) + " Hz is not offered (" + offered + ")";
                         const std::optional<int> code = RateCodeOfHertz(*hertz);
                         // An unknown frequency is refused without calling the page. The effects
                         // carry no messages, so RunOnPage reports the reason built above; for
                         // example, 300 Hz has no code and the command exits refused.
                         if (!code) {
                             PageEffects refused;
                             refused.refused = true;
                             return refused;
                         }
                         extra.Add("report_rate", *code);
                         // A rate that has a code can still be refused by the page when this mouse
                         // does not offer it, and the same reason then applies.
                         return page.ReportRateChosen(*code);
                     });
}

int RunLiftOff(CliContext& context) {
    const auto& args = context.options.args;
    // Only '1' or '2' are accepted, and the choice reaches the page as a flag that is true for 2.
    if (args.size() != 1 || (args[0] != "1" && args[0] != "2"))
        return Usage("liftoff 1|2");
    const bool two = args[0] == "2";
    return RunOnPage(context, "liftoff",
                     [&](PageCommand&, DpiPage& page, std::string& reason, JsonObject&) {
                         reason = "this model has no lift-off setting";
                         return page.LiftOffChosen(two);
                     });
}

int RunSensorOptions(CliContext& context) {
    const auto& args = context.options.args;
    std::optional<bool> boxes[3];
    // The loop runs only when there are exactly three arguments. Any other count leaves all three
    // boxes empty, which gives the usage exit.
    for (std::size_t i = 0; i < 3 && args.size() == 3; ++i)
        boxes[i] = ParseSwitch(args[i]);
    if (!boxes[0] || !boxes[1] || !boxes[2])
        return Usage("sensor-options A B C (each 0 or 1)");
    return RunOnPage(context, "sensor-options",
                     [&](PageCommand&, DpiPage& page, std::string& reason, JsonObject&) {
                         reason = "this model has no sensor options";
                         return page.SensorOptionsToggled(*boxes[0], *boxes[1], *boxes[2]);
                     });
}

int RunSleep(CliContext& context) {
    const auto& args = context.options.args;
    const auto data = args.size() == 1 ? ParseIntArg(args[0]) : std::nullopt;
    if (!data)
        return Usage("sleep DATA");
    return RunOnPage(context, "sleep",
                     [&](PageCommand&, DpiPage& page, std::string& reason, JsonObject&) {
                         std::string offered;
                         // The refusal lists the data values rather than the captions, because the
                         // data value is what the command takes.
                         for (const DpiListItem& item : page.View().lightOffItems) {
                             offered += offered.empty() ? "" : ", ";
                             offered += std::to_string(item.data);
                         }
                         reason = std::to_string(*data) + " is not in the list (" + offered + ")";
                         return page.LightOffChosen(*data);
                     });
}

int RunWakeUp(CliContext& context) {
    return RunSwitch(context, "wakeup", "wakeup 0|1", MotionOption::WakeUp);
}

int RunCloseLight(CliContext& context) {
    return RunSwitch(context, "closelight", "closelight 0|1", MotionOption::CloseLight);
}

int RunResponse(CliContext& context) {
    const auto& args = context.options.args;
    const auto typed = args.size() == 1 ? ParseIntArg(args[0]) : std::nullopt;
    if (!typed)
        return Usage("response N");
    return RunOnPage(context, "response",
                     [&](PageCommand&, DpiPage& page, std::string&, JsonObject& extra) {
                         // The edit and then the commit act as typing into the field and leaving
                         // it. The command's effects come from the commit, while the JSON takes
                         // the value the edit settled on.
                         const ResponseTimeResult edited = page.ResponseTimeEdited(*typed);
                         extra.Add("button_respondtime", edited.value);
                         if (!context.options.json && edited.writeBack)
                             std::printf("response time: %d\n", edited.value);
                         return page.ResponseTimeCommitted();
                     });
}

}  // namespace quillora::cli
