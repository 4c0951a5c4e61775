/*
 * Holds the table of every command the command line knows and builds the help texts from it. Each
 * entry carries a name, a usage line, a one-line summary, a long help text and the function that
 * runs it. The table is built once, on the first call to AllCommands, and lives until the program
 * ends, so the pointers FindCommand returns stay valid. OverviewHelp lists the commands in table
 * order with their summaries lined up in a column, and CommandHelp prints one entry's usage and
 * help. Some help strings are constants from the other command files.
 */
#include "cli/Commands.h"

#include "cli/ButtonCommands.h"
#include "cli/DpiCommands.h"
#include "cli/LightCommands.h"
#include "cli/MacroCommands.h"
#include "cli/ProbeCommand.h"
#include "cli/ProfileCommands.h"
#include "cli/StoreCommands.h"
#include "cli/UpdateCommands.h"
#include "cli/WatchCommand.h"

namespace quillora::cli {

// Returns the one static table, whose order is the order of the command list in OverviewHelp. Each
// entry holds, in order: the name FindCommand matches, the usage shown after 'quillora-cli', the
// summary for the overview column, the text for 'COMMAND --help', and the runner that receives the
// context.
const std::vector<Command>& AllCommands() {
    // A function-local static is built on the first call, and the language makes that
    // initialisation thread-safe. It is not destroyed before the program ends, so references to
    // its entries stay valid.
    static const std::vector<Command> commands = {
        {"probe", "probe", "list every HID interface that could be a supported mouse",
         "Lists every HID interface with a configuration collection, catalogued or not:\n"
         "its vendor and product id, path, usage page and usage, product string and, when\n"
         "it answers, its device information (model code, sensor, rate capability,\n"
         "battery). Use it to find the identity of a mouse to add to config.xml.\n"
         "Exits 0 whatever it finds.",
         &RunProbe},
        {"devices", "devices", "the catalogued models and the interfaces found",
         "Runs discovery and the full read, then lists every catalogued model with its\n"
         "device type, name, device_attr, link (cable, receiver or none), online state and\n"
         "version, marks the selected one, and lists the open interfaces.\n"
         "Exits 0 whatever it finds.",
         &RunDevices},
        {"settings", "settings", "every setting of the current profile",
         "Prints every stored setting of the current profile as key=value (values as\n"
         "stored). Works without a device: the selected model's database is used.",
         &RunSettings},
        {"get", "get SETTING", "one setting of the current profile",
         "Prints the stored value of one setting of the current profile, for example\n"
         "'get dpi_group0_value'. Exit 2 for a name that is not a setting.",
         &RunGet},
        {"dpi", "dpi level I VALUE | count N | select I | color I #RRGGBB | reset",
         "the DPI levels, their count and colours",
         "dpi level I VALUE   types VALUE into level I (from 0): rounded down to the sensor's\n"
         "                    step and bounded to its range; the level becomes active\n"
         "dpi count N         shows N levels (1 to 6); an active level beyond them becomes\n"
         "                    the last one\n"
         "dpi select I        makes level I active\n"
         "dpi color I #RRGGBB gives level I a colour (red, green, blue); black is refused,\n"
         "                    because the palette means cancel by it\n"
         "dpi reset           restores the model's default levels and colours (the question\n"
         "                    is answered yes)\n"
         "A level that is not shown is refused (exit 1).",
         &RunDpi},
        {"rate", "rate HZ", "the report rate",
         "Sets the report rate: 125, 250, 500 or 1000, and 2000, 4000 or 8000 where the\n"
         "mouse offers them. Another rate is refused (exit 1).",
         &RunRate},
        {"liftoff", "liftoff 1|2", "the lift-off distance",
         "Sets the lift-off distance to 1.0 mm (1) or 2.0 mm (2). Refused (exit 1) when the\n"
         "model has no lift-off setting.",
         &RunLiftOff},
        {"sensor-options", "sensor-options A B C", "the three sensor options",
         "Sets the three sensor check boxes (motion sync, angle snapping, ripple control),\n"
         "each 0 or 1. Refused (exit 1) when the model has no sensor options.",
         &RunSensorOptions},
        {"sleep", "sleep DATA", "the light-off timeout",
         "Sets when the lights go off, by the list's data in tens of seconds: 6 (1 min),\n"
         "12, 30, 60, 120 or 180 (30 min). Anything else is refused (exit 1).",
         &RunSleep},
        {"wakeup", "wakeup 0|1", "wake up on movement",
         "Turns waking up on movement off (0) or on (1).", &RunWakeUp},
        {"closelight", "closelight 0|1", "lights off while moving",
         "Turns the lights off while moving (1) or not (0).", &RunCloseLight},
        {"response", "response N", "the button response time",
         "Sets the button response time; N is bounded to 0 to 20.", &RunResponse},
        {"button", "button KEY FUNCTION [ARGS]", "assign a function to a button (or reset-all)",
         kButtonHelp, &RunButton},
        {"macro", kMacroUsage, "list, create, rename, delete, edit, export and import macros",
         kMacroHelp, &RunMacro},
        {"light", "light mode M | brightness B | speed S | color #RRGGBB [--slot K] | reset",
         "the lighting mode and its brightness, speed and colours",
         "light mode M        makes lighting mode M (0 is off) active\n"
         "light brightness B  brightness of the active mode, 0 to 4\n"
         "light speed S       speed of the active mode, 0 to 4\n"
         "light color #RRGGBB [--slot K]\n"
         "                    the active mode's colour (red, green, blue); --slot K (1 to 7,\n"
         "                    default 1) for the modes with colour slots; black is refused\n"
         "light reset         the mouse's own lighting reset (the question is answered yes)\n"
         "What the active mode does not offer is refused (exit 1).",
         &RunLight},
        {"profile", "profile ACTION [ARGS]", "list, switch, rename, export or import profiles",
         kProfileHelp, &RunProfile},
        {"firmware", "firmware check|upgrade", "the mouse's firmware: check or upgrade",
         kFirmwareHelp, &RunFirmware},
        {"update", "update check|install", "the program's updates: check or install", kUpdateHelp,
         &RunUpdate},
        {"restore-defaults", "restore-defaults", "the model's factory defaults, to the mouse",
         kRestoreDefaultsHelp, &RunRestoreDefaults},
        {"watch", "watch [SECONDS]", "follow hot-plug and the mouse's own reports",
         "Keeps the engine running and prints one line per event: arrival and removal of a\n"
         "configuration interface, connection (a model going online or offline), battery\n"
         "and DPI level changes. Ends after SECONDS, or on Ctrl+C (SIGINT) or SIGTERM.\n"
         "With --simulate, lines on standard input drive the simulated devices:\n"
         "  plug cable|receiver, pull cable|receiver, mouse on|off, dpi, battery N\n"
         "  fault refuse|drop|garbage N (the next N commands), fault late MS (every reply)\n"
         "and these act as the page controls do, answered with a \"page ...: done\" or\n"
         "\"page ...: refused: REASON\" line:\n"
         "  page dpi level I VALUE, page dpi select I, page dpi count N, page light mode M\n"
         "Exits 0 whatever it sees.",
         &RunWatch},
    };
    return commands;
}

// Matches the whole name exactly and with case, and never searches the usage, so only 'dpi'
// matches and not 'dpi level'. An unknown name gives null, which the caller has to test; a found
// entry is a pointer into the static table.
const Command* FindCommand(const std::string& name) {
    for (const Command& command : AllCommands()) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

// Builds the general usage text: first the global options, then one line per command in table
// order, then a pointer to the per-command help and the meaning of each exit code.
std::string OverviewHelp() {
    std::string text =
        "usage: quillora-cli [--app-dir DIR] [--data-dir DIR] [--config-dir DIR]\n"
        "                    [--model DEVICE_ATTR] [--simulate DEVICES] [--wire-log FILE]\n"
        "                    [--json] COMMAND [ARGS]\n"
        "\n"
        "Configures a Quillora mouse from the command line.\n"
        "\n"
        "options:\n"
        "  --app-dir DIR       the application folder (config.xml, device/, language/)\n"
        "  --data-dir DIR      the data folder (profile databases, downloads)\n"
        "  --config-dir DIR    the folder of the program's own settings\n"
        "  --model ATTR        work with the catalogued model of that device_attr\n"
        "  --simulate DEVICES  a simulated mouse instead of real HID: cable, receiver or\n"
        "                      cable+receiver, then optionally :key=value,... with model,\n"
        "                      sensor, rate_cap, battery, firmware, mouse=off, nak, delay_ms\n"
        "  --wire-log FILE     append every HID report in and out to FILE\n"
        "  --json              one JSON object per command on stdout\n"
        "\n"
        "commands:\n";
    // The summary in a column of its own; a usage too long for its column gets a
    // line to itself.
    constexpr size_t kColumn = 23;
    // Each usage is indented by two spaces and padded to kColumn so every summary starts at column
    // 23. For example, 'probe' gives '  probe' (7 characters) plus 16 spaces of padding, and 'get
    // SETTING' gives 13 characters plus 10 spaces.
    for (const Command& command : AllCommands()) {
        std::string line = std::string("  ") + command.usage;
        // A line of 23 characters or more has no room for a space before the summary, so it ends
        // there. A usage of exactly 21 characters therefore also gets its own line, and the long
        // 'dpi level I VALUE | ...' usage takes this branch too.
        if (line.size() >= kColumn)
            line += "\n";
        else
            line.resize(kColumn, ' ');
        // Only the branch above can leave a newline at the end, because padding always ends in a
        // space. In that case the summary starts on the next line, indented to the same column.
        if (line.back() == '\n')
            line += std::string(kColumn, ' ');
        text += line + command.summary + "\n";
    }
    text += "\n'quillora-cli COMMAND --help' describes one command.\n";
    // The per-command help texts refer to these same exit numbers, so the two have to agree.
    text += "Exit codes: 0 done, 1 refused, 2 bad usage, 3 device exchange failed or no device.\n";
    return text;
}

// One command's help: the usage after the generic option placeholder, a blank line, then the
// stored help text, ending with a newline.
std::string CommandHelp(const Command& command) {
    return std::string("usage: quillora-cli [OPTIONS] ") + command.usage + "\n\n" + command.help +
           "\n";
}

}  // namespace quillora::cli
