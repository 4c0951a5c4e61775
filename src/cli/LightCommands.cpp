/*
 * Runs the light command's actions against the lighting page: mode, brightness, speed, colour and
 * reset. Each action checks its arguments first, then goes through RunOnPage. RunOnPage starts a
 * PageCommand, refuses at once when the current model has no lighting, and refreshes a
 * LightingPage before the action runs. The action returns the page's effects, and the finished
 * command carries the shown mode's values in its JSON, except after a reset.
 */
#include "cli/LightCommands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/NumberArgs.h"
#include "cli/PageCommand.h"
#include "pages/LightingPage.h"

namespace quillora::cli {
namespace {

constexpr const char* kLightUsage =
    "light mode M | brightness B | speed S | color #RRGGBB [--slot K] | reset";

int Usage(const char* usage) {
    std::fprintf(stderr, "quillora-cli: usage: %s\n", usage);
    return kExitUsage;
}

// Only the controls the shown mode displays go into the JSON, so a mode without speed has no speed
// key.
JsonObject ShownJson(const LightModeView& shown) {
    JsonObject json;
    json.Add("mode", shown.mode);
    if (shown.showBrightness)
        json.Add("brightness", shown.brightness);
    if (shown.showSpeed)
        json.Add("speed", shown.speed);
    if (shown.showColours)
        json.Add("color", static_cast<long long>(shown.colour.colour));
    return json;
}

// Runs `act` on the refreshed page and finishes the command. An action the page
// refused without a message (a control the shown mode does not offer) is reported
// with `reason`. `describe` adds the shown mode's values to the JSON object (not after
// a reset, which the mouse decides and the worker stores).
template <typename Act>
int RunOnPage(CliContext& context, const std::string& name, Act&& act, bool describe = true) {
    PageCommand command(context);
    if (!command.Start())
        return kExitUsage;
    // This is checked before the page is built, so a model without lighting is refused whatever
    // the action.
    if (!CurrentDescription(command.Pages()).lighting)
        return command.Refuse(name, "this model has no lighting");
    LightingPage page(command.Pages());
    page.Refresh();
    std::string reason;
    const PageEffects effects = act(command, page, reason);
    if (effects.refused && effects.messages.empty())
        return command.Refuse(name, reason.empty() ? "not offered" : reason);
    // The JSON is built after the action, so it shows the mode and values the page settled on.
    return command.Finish(effects, name, describe ? ShownJson(page.Shown()) : JsonObject());
}

std::string ModeName(const LightingPage& page) {
    return "mode " + std::to_string(page.Shown().mode);
}

// `brightness` chooses between the two sliders. The position is checked against the slider's range
// here, and the page then decides whether the shown mode has that slider at all.
int RunSlider(CliContext& context, const std::vector<std::string>& args, bool brightness) {
    const char* name = brightness ? "light brightness" : "light speed";
    const auto position = args.size() == 2 ? ParseIntArg(args[1]) : std::nullopt;
    if (!position)
        return Usage(brightness ? "light brightness B" : "light speed S");
    const int last = brightness ? kLightBrightnessLast : kLightSpeedLast;
    return RunOnPage(context, name, [&](PageCommand&, LightingPage& page, std::string& reason) {
        // The slider has no position outside its range.
        if (*position < 0 || *position > last) {
            reason = std::string(brightness ? "brightness" : "speed") + " runs from 0 to " +
                     std::to_string(last);
            PageEffects refused;
            refused.refused = true;
            return refused;
        }
        // The reason is set only after the range check passes, so an in-range position the page
        // refuses is reported as the mode lacking the slider; for example, 'light speed 2' on mode
        // 3 without speed gives 'mode 3 has no speed'.
        reason = ModeName(page) + " has no " + (brightness ? "brightness" : "speed");
        return brightness ? page.BrightnessReleased(*position).effects
                          : page.SpeedReleased(*position).effects;
    });
}

int RunColour(CliContext& context, const std::vector<std::string>& args) {
    std::optional<std::uint32_t> colour;
    // The slot defaults to 1 when no --slot is given. It counts from 1 here and becomes 0-based
    // for SlotChecked.
    std::optional<int> slot = 1;
    // Only two forms are accepted: the colour alone, or the colour followed by exactly '--slot K'.
    if (args.size() == 2) {
        colour = ParseColourArg(args[1]);
    } else if (args.size() == 4 && args[2] == "--slot") {
        colour = ParseColourArg(args[1]);
        slot = ParseIntArg(args[3]);
    } else {
        colour.reset();
    }
    if (!colour || !slot || *slot < 1 || *slot > kLightSlotCount)
        return Usage("light color #RRGGBB [--slot K], K from 1 to 7");
    return RunOnPage(context, "light color",
                     [&](PageCommand&, LightingPage& page, std::string& reason) {
                         // The checks run in this order: black, then whether the shown mode has
                         // colours, then the slot. Each refusal returns effects without messages,
                         // so the reason set here is reported.
                         PageEffects refused;
                         refused.refused = true;
                         if (*colour == 0) {
                             // The palette gives black only when it is closed.
                             reason = "black (#000000) is the palette's cancel";
                             return refused;
                         }
                         const LightModeView& shown = page.Shown();
                         if (!shown.exists || !shown.showColours) {
                             reason = ModeName(page) + " has no colour";
                             return refused;
                         }
                         // With slots, the slot is checked first so that the palette change goes
                         // to it. A mode with a single colour accepts only slot 1.
                         if (shown.showSlots) {
                             page.SlotChecked(*slot - 1);
                         } else if (*slot != 1) {
                             reason = ModeName(page) + " has one colour, no slots";
                             return refused;
                         }
                         return page.PaletteChanged(*colour).effects;
                     });
}

}  // namespace

int RunLight(CliContext& context) {
    const std::vector<std::string>& args = context.options.args;
    const std::string action = args.empty() ? "" : args[0];
    if (action == "mode") {
        const auto mode = args.size() == 2 ? ParseIntArg(args[1]) : std::nullopt;
        if (!mode)
            return Usage("light mode M");
        return RunOnPage(context, "light mode",
                         [&](PageCommand&, LightingPage& page, std::string& reason) {
                             // The mode is passed to the page as typed; a mode the profile does
                             // not have is refused by the page with this reason.
                             reason = "the profile has no lighting mode " + std::to_string(*mode);
                             return page.ModeChosen(*mode).effects;
                         });
    }
    if (action == "brightness")
        return RunSlider(context, args, true);
    if (action == "speed")
        return RunSlider(context, args, false);
    if (action == "color")
        return RunColour(context, args);
    if (action == "reset") {
        if (args.size() != 1)
            return Usage("light reset");
        return RunOnPage(
            context, "light reset",
            [&](PageCommand& command, LightingPage& page, std::string&) {
                // The question is answered yes in advance, so the reset runs without a prompt. The
                // final false leaves the mode values out of the JSON.
                command.Dialogs().AcceptQuestion(kTextLightResetTitle, kTextLightResetQuestion);
                return page.Reset();
            },
            false);
    }
    return Usage(kLightUsage);
}

}  // namespace quillora::cli
