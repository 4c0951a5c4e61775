/*
 * Implements the `button` command. The arguments are parsed into a ButtonRequest before any engine
 * starts, so bad usage never reaches a device. A PageCommand then starts the engine, and a
 * ButtonPage is driven as the page would be: select the button, then open a panel, set its values
 * and confirm, or choose an item of a function row. A refusal found here goes through page.Refuse;
 * otherwise page.Finish reports the effects together with the key's function as read back from the
 * store.
 */
#include "cli/ButtonCommands.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Utf8.h"
#include "cli/PageCommand.h"
#include "pages/ButtonPage.h"
#include "pages/KeyNames.h"

namespace quillora::cli {

const char* const kButtonHelp =
    "Assigns a function to the button with key value KEY (from the model's description)\n"
    "in the current profile, stores it and sends the button table to the mouse.\n"
    "\n"
    "  button KEY mouse VALUE      1 left click, 2 middle click, 3 right click, 4 triple\n"
    "                              fire, 5 forward, 6 back, 7 scroll up, 8 scroll down\n"
    "  button KEY media VALUE      1 media player, 2 play/pause, 3 stop, 4 previous,\n"
    "                              5 next, 6 volume up, 7 volume down, 8 mute\n"
    "  button KEY shortcut VALUE   1/2 brightness up/down, 3 calculator, 4 file manager,\n"
    "                              5 browser home, 6 e-mail, 7 show desktop, 8 switch\n"
    "                              windows, 9 copy, 10 paste, 11 cut\n"
    "  button KEY dpi VALUE        1 DPI +, 2 DPI -, 3 DPI cycle\n"
    "  button KEY special VALUE    1 polling rate switch, 2 sniper mode\n"
    "  button KEY keyboard [--ctrl] [--shift] [--alt] [--win] [KEYNAME]\n"
    "                              a key (\"B\", \"F5\", \"Space\"; any case) with modifiers,\n"
    "                              or modifiers alone\n"
    "  button KEY fire FIRST SECOND  rapid fire: interval FIRST (5-255) and shots SECOND\n"
    "                              (0-255); values outside are bounded\n"
    "  button KEY macro MACRO_ID   a macro of the macro list (see 'macro list')\n"
    "  button KEY disable          the button does nothing\n"
    "  button KEY reset            the button's default function\n"
    "  button reset-all            every button of the profile back to its default\n"
    "\n"
    "Key value 0 (the left button) keeps its click: assigning it is refused, resetting\n"
    "it works. A KEY the model lacks, a VALUE the page does not offer, a macro that does\n"
    "not exist or is too long to be sent is refused (exit 1); an unknown function or\n"
    "KEYNAME is bad usage (exit 2). Without a reachable mouse the change is stored and\n"
    "the command exits 3. With --json the stored function of KEY is printed as\n"
    "\"key\", \"macro_type\", \"macro_value\", \"macro_value2\" and \"description\".";

namespace {

constexpr const char* kCommand = "button";

// Always returns the usage exit code, so callers can report and return in one step.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "quillora-cli: button: %s (see 'button --help')\n", problem.c_str());
    return kExitUsage;
}

// A decimal integer, optionally negative, and nothing else.
std::optional<int> ParseInteger(const std::string& text) {
    // Allowing at most nine digits keeps std::stoi from overflowing. A lone "-" or an empty string
    // is refused, and "-0" gives 0.
    std::size_t start = text.starts_with("-") ? 1 : 0;
    if (text.size() == start || text.size() > start + 9)
        return std::nullopt;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    return std::stoi(text);
}

// Returns 0 for every form that is not a function row, including "macro", which Parse handles on
// its own.
int CategoryOf(const std::string& form) {
    if (form == "mouse")
        return kCategoryMouse;
    if (form == "media")
        return kCategoryMedia;
    if (form == "shortcut")
        return kCategoryShortcut;
    if (form == "dpi")
        return kCategoryDpi;
    if (form == "special")
        return kCategorySpecial;
    return 0;
}

// What the command asks of the page, parsed before the engine starts.
struct ButtonRequest {
    bool resetAll = false;
    int key = 0;
    std::string form;
    int category = 0;
    int value = 0;
    int modifiers = 0;
    int keyCode = 0;
    std::string first, second;
};

// exitCode is set to usage first, so each early return reports bad usage; it becomes kExitDone
// only when a full request is returned.
std::optional<ButtonRequest> Parse(const std::vector<std::string>& args, int& exitCode) {
    exitCode = kExitUsage;
    ButtonRequest request;
    // reset-all is recognised only as the sole argument, so "reset-all 3" falls through and fails
    // as a KEY.
    if (args.size() == 1 && args[0] == "reset-all") {
        request.resetAll = true;
        return request;
    }
    if (args.size() < 2) {
        Usage("needs KEY and a function, or reset-all");
        return std::nullopt;
    }
    const std::optional<int> key = ParseInteger(args[0]);
    if (!key || *key < 0) {
        Usage("KEY must be a button's key value, not '" + args[0] + "'");
        return std::nullopt;
    }
    request.key = *key;
    request.form = args[1];
    const std::size_t rest = args.size() - 2;
    // The assignment in the condition stores the row category. "macro" yields 0 here and gets
    // kCategoryMacro below.
    if ((request.category = CategoryOf(request.form)) != 0 || request.form == "macro") {
        // Checking rest == 1 both demands exactly one value and guarantees that args[2] exists
        // before it is read.
        const std::optional<int> value = rest == 1 ? ParseInteger(args[2]) : std::nullopt;
        if (!value) {
            Usage(request.form + " needs one number");
            return std::nullopt;
        }
        if (request.form == "macro")
            request.category = kCategoryMacro;
        request.value = *value;
    } else if (request.form == "keyboard") {
        for (std::size_t i = 2; i < args.size(); ++i) {
            const std::string& arg = args[i];
            if (arg == "--ctrl") {
                request.modifiers |= kToggleCtrl;
            } else if (arg == "--shift") {
                request.modifiers |= kToggleShift;
            } else if (arg == "--alt") {
                request.modifiers |= kToggleAlt;
            } else if (arg == "--win") {
                request.modifiers |= kToggleWin;
            } else if (arg.starts_with("--") || request.keyCode != 0) {
                Usage("keyboard takes --ctrl, --shift, --alt, --win and one KEYNAME");
                return std::nullopt;
            } else if ((request.keyCode = KeyCodeFromName(FromUtf8(arg))) == 0) {
                Usage("no key is named '" + arg + "'");
                return std::nullopt;
            }
        }
        if (request.modifiers == 0 && request.keyCode == 0) {
            Usage("keyboard needs a KEYNAME or a modifier");
            return std::nullopt;
        }
    } else if (request.form == "fire") {
        // Both numbers are checked here but kept as text, because the fire panel is fed the text
        // as typed.
        if (rest != 2 || !ParseInteger(args[2]) || !ParseInteger(args[3])) {
            Usage("fire needs two numbers, FIRST and SECOND");
            return std::nullopt;
        }
        request.first = args[2];
        request.second = args[3];
    } else if (request.form == "disable" || request.form == "reset") {
        if (rest != 0) {
            Usage(request.form + " takes no more arguments");
            return std::nullopt;
        }
    } else {
        Usage("unknown function '" + request.form + "'");
        return std::nullopt;
    }
    exitCode = kExitDone;
    return request;
}

// Reads the key's record for the current profile from the store, so the output shows what was
// actually stored. The description is empty when the model has no such key.
JsonObject StoredFunction(PageCommand& page, const ButtonPage& buttons, int key) {
    KeyRecord record;
    page.Device().store.GetKey(CurrentProfile(page.Pages()), key, record);
    const KeyListItem* item = buttons.FindKey(key);
    return JsonObject()
        .Add("key", key)
        .Add("macro_type", record.macro_type)
        .Add("macro_value", record.macro_value)
        .Add("macro_value2", record.macro_value2)
        .Add("description", item ? ToUtf8(item->description) : std::string());
}

// A non-empty refusal makes RunButton refuse whatever effects are returned. A refused panel
// opening is passed back unchanged.
PageEffects Assign(PageCommand& page, ButtonPage& buttons, const ButtonRequest& request,
                   std::string& refusal) {
    if (request.form == "keyboard") {
        PageEffects opened = buttons.OpenKeyboardPanel().effects;
        if (opened.refused)
            return opened;
        if (request.keyCode != 0) {
            // The key is entered as a capture of one keyboard event, the same start-capture-stop
            // sequence the page runs.
            buttons.StartCapture();
            buttons.CaptureKey(
                {InputDevice::Keyboard, 0, request.keyCode, KeyName(request.keyCode)});
            buttons.StopCapture();
        }
        // Every modifier is set explicitly, so one the command did not ask for is switched off
        // rather than left as it was.
        for (const ModifierToggle toggle : {kToggleCtrl, kToggleShift, kToggleAlt, kToggleWin})
            buttons.SetModifier(toggle, (request.modifiers & toggle) != 0);
        PageEffects effects = buttons.ConfirmKeyboard().effects;
        // A confirmation that is neither refused nor queues any task is reported as a refusal,
        // with a hint about the modifier options.
        if (!effects.refused && effects.queuedTasks.empty())
            refusal = "a modifier key is given with --ctrl, --shift, --alt or --win";
        return effects;
    }
    if (request.form == "fire") {
        PageEffects opened = buttons.OpenFirePanel().effects;
        if (opened.refused)
            return opened;
        buttons.EditFireFirst(FromUtf8(request.first));
        buttons.EditFireSecond(FromUtf8(request.second));
        return buttons.ConfirmFire().effects;
    }
    if (request.form == "disable")
        return buttons.Disable().effects;
    if (request.form == "reset") {
        // The reset question is accepted first, so that CliDialogs::Ask answers yes when
        // ResetButton asks it.
        page.Dialogs().AcceptQuestion(kTextResetTitle, kTextResetQuestion);
        return buttons.ResetButton().effects;
    }
    // A row choice: only what the row offers can be chosen. The guard comes first, as
    // on the page, so the primary button is refused whatever the value.
    if (buttons.CurrentKey() != 0) {
        // The value must match the data of an item in the row for this category. For example,
        // "media 9" is refused if no item of that row has data 9.
        const int row = FunctionRowIndex(request.category);
        // Rows() builds the rows afresh: keep them alive while the loop reads them.
        const std::vector<FunctionRow> rows = buttons.Rows();
        bool offered = false;
        for (const RowItem& item : rows[row].items)
            offered = offered || item.data == request.value;
        if (!offered) {
            refusal = request.category == kCategoryMacro
                          ? "no macro " + std::to_string(request.value)
                          : "the " + request.form + " row offers no value " +
                                std::to_string(request.value);
            // Returning empty effects is enough, because the refusal text set just above decides
            // the outcome.
            return {};
        }
    }
    return buttons.ChooseItem(request.category, request.value).effects;
}

}  // namespace

// Parsing happens before PageCommand is built, so a usage error exits without starting the engine.
int RunButton(CliContext& context) {
    int exitCode = kExitDone;
    const std::optional<ButtonRequest> request = Parse(context.options.args, exitCode);
    if (!request)
        return exitCode;

    PageCommand page(context);
    if (!page.Start())
        return kExitUsage;
    // The language callback reads the engine's texts each time it is called, so the page follows
    // the current language.
    ButtonPage buttons(page.Pages(), [&page] { return page.Engine().Texts().Language(); });
    // The page is refreshed before FindKey, KeyList or SelectButton read its key list.
    buttons.Refresh();

    if (request->resetAll) {
        page.Dialogs().AcceptQuestion(kTextResetTitle, kTextResetQuestion);
        const PageEffects effects = buttons.ResetAll().effects;
        std::vector<JsonObject> shown;
        // Each key is listed after the reset, with its key value and description, as the JSON
        // result.
        for (const KeyListItem& item : buttons.KeyList()) {
            shown.push_back(JsonObject()
                                .Add("key", item.keyValue)
                                .Add("description", ToUtf8(item.description)));
        }
        return page.Finish(effects, "button reset-all", JsonObject().AddArray("buttons", shown));
    }

    // The command name takes the form "button media" and is used for both refusals and the final
    // report.
    const std::string name = std::string(kCommand) + " " + request->form;
    // A key the model lacks is refused before SelectButton is called.
    if (buttons.FindKey(request->key) == nullptr) {
        return page.Refuse(
            name, "the model has no button with key value " + std::to_string(request->key));
    }
    buttons.SelectButton(request->key);
    std::string refusal;
    const PageEffects effects = Assign(page, buttons, *request, refusal);
    if (!refusal.empty())
        return page.Refuse(name, refusal);
    return page.Finish(effects, name, StoredFunction(page, buttons, request->key));
}

}  // namespace quillora::cli
