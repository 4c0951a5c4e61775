/*
 * Implements the firmware, update and restore-defaults commands by pressing the same page controls
 * the window has and waiting on the device tasks those controls queue. Each command checks its
 * arguments, starts a PageCommand and performs the check action. It then drains the engine to see
 * whether the check task failed and prints the versions from a session snapshot. Only upgrade or
 * install goes on to accept the notice and wait for that task. A failed exchange with a server or
 * the mouse goes through Failed (exit 3) with the version fields; everything else ends through
 * PageCommand's Finish or Refuse.
 */
#include "cli/UpdateCommands.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Utf8.h"
#include "cli/PageCommand.h"
#include "device/DeviceTask.h"
#include "pages/DeviceInfoPage.h"
#include "pages/RestoreDefaults.h"
#include "pages/SettingsPage.h"

namespace quillora::cli {

const char* const kFirmwareHelp =
    "The mouse's firmware, from the firmware address of the model's description.\n"
    "\n"
    "  firmware check     asks the firmware server for its newest version and compares\n"
    "                     it with the mouse's (read through the receiver); installs nothing\n"
    "  firmware upgrade   the same check, then, only when the server's firmware is newer,\n"
    "                     downloads it and writes it to the mouse's upgrade interface\n"
    "\n"
    "A model without a firmware address is refused (exit 1), as is an upgrade when\n"
    "nothing newer is offered. No answer from the server, no mouse, no upgrade interface\n"
    "or a failed download or write exit 3. With --json both add \"current\" (the mouse's\n"
    "version), \"newest\" (the server's) and \"newer\".";

const char* const kUpdateHelp =
    "The program's own updates, from the upgrade address of config.xml.\n"
    "\n"
    "  update check      asks the update server for the newest version and compares it\n"
    "                    with this one; installs nothing\n"
    "  update install    the same check, then, only when a newer version exists,\n"
    "                    downloads and unpacks its installer and starts it\n"
    "\n"
    "Without an upgrade address (as shipped) both are refused (exit 1) and nothing talks\n"
    "to a network; so is an install when nothing newer exists or this copy belongs to\n"
    "the package manager. No answer from the server, or an installer that could not be\n"
    "downloaded or started, exit 3. No mouse is needed. With --json both add \"current\",\n"
    "\"newest\" and \"newer\".";

const char* const kRestoreDefaultsHelp =
    "Restores the model's factory defaults (from its description) into the profiles and\n"
    "writes them to the mouse, as the restore-defaults button does after its question\n"
    "(answered yes here). Refused while the mouse is offline (exit 1).";

namespace {

// A failure of the command's own exchange with a server or the mouse (exit 3).
int Failed(CliContext& cli, const std::string& command, const std::string& reason,
           const JsonObject& extra = {}) {
    // Unlike Refuse this exits kExitDeviceFailed, and under --json it appends the caller's extra
    // fields so the versions known at the failure are reported too.
    std::fprintf(stderr, "quillora-cli: %s: %s\n", command.c_str(), reason.c_str());
    if (cli.options.json) {
        std::printf("%s\n", JsonObject()
                                .Add("ok", false)
                                .Add("exit", static_cast<int>(kExitDeviceFailed))
                                .Add("error", reason)
                                .Append(extra)
                                .ToString()
                                .c_str());
    }
    return kExitDeviceFailed;
}

// Waits for the queued tasks; true when `task` ran and failed.
bool TaskFailed(PageCommand& page, int task) {
    // Drain runs the queued tasks first, so the failed list covers them, and the test is by task
    // number alone.
    page.Engine().Drain();
    const std::vector<int> failed = page.Engine().TakeFailedTasks();
    return std::find(failed.begin(), failed.end(), task) != failed.end();
}

JsonObject FirmwareVersions(PageCommand& page) {
    // Each call takes a fresh snapshot, so calls after the upgrade task report the state it left;
    // an update state of 1 means a newer firmware is offered.
    const DeviceState state = page.Device().session.Snapshot();
    return JsonObject()
        .Add("current", ToUtf8(state.firmwareVersion))
        .Add("newest", ToUtf8(state.newestFirmwareVersion))
        .Add("newer", state.firmwareUpdateState == 1);
}

// The current version is the program's own from the configuration, while the newest is what the
// check stored in the device state.
JsonObject AppVersions(PageCommand& page, const CliContext& cli) {
    const DeviceState state = page.Device().session.Snapshot();
    return JsonObject()
        .Add("current", ToUtf8(cli.config.software.version))
        .Add("newest", ToUtf8(state.newestAppVersion))
        .Add("newer", state.appUpdateState == 1);
}

int Usage(const char* command, const std::string& problem) {
    std::fprintf(stderr, "quillora-cli: %s: %s (see '%s --help')\n", command, problem.c_str(),
                 command);
    return kExitUsage;
}

// Exactly one argument equal to a or b; anything else prints the usage message here, so callers
// only return kExitUsage.
bool OneSubcommand(const CliContext& cli, const char* command, const char* a, const char* b) {
    const std::vector<std::string>& args = cli.options.args;
    if (args.size() == 1 && (args[0] == a || args[0] == b))
        return true;
    Usage(command, std::string("expects '") + a + "' or '" + b + "'");
    return false;
}

// Without --json the check's result is printed before anything else happens.
void PrintVersions(const CliContext& cli, const DeviceState& state, bool firmware) {
    // Under --json nothing is printed here; the versions travel in the final JSON line instead.
    if (cli.options.json)
        return;
    // firmware picks the mouse's versions and update state, otherwise the program's, so one
    // printer serves both commands.
    const std::u16string current = firmware ? state.firmwareVersion : cli.config.software.version;
    const std::u16string newest = firmware ? state.newestFirmwareVersion : state.newestAppVersion;
    const bool newer = (firmware ? state.firmwareUpdateState : state.appUpdateState) == 1;
    std::printf("current %s\nnewest %s\n%s\n", ToUtf8(current).c_str(), ToUtf8(newest).c_str(),
                newer ? "a newer version is offered" : "nothing newer is offered");
}

}  // namespace

int RunFirmware(CliContext& cli) {
    if (!OneSubcommand(cli, "firmware", "check", "upgrade"))
        return kExitUsage;
    const std::string command = "firmware " + cli.options.args[0];
    const bool upgrade = cli.options.args[0] == "upgrade";

    PageCommand page(cli);
    if (!page.Start())
        return kExitUsage;
    DeviceInfoPage info(page.Pages());
    // UpgradeMouseFirmware queues the version check; a page refusal ends the command through
    // Finish with exit 1 and its messages.
    const PageEffects check = info.UpgradeMouseFirmware();
    if (check.refused)
        return page.Finish(check, command);
    // The server's answer is tested before the mouse, so a silent server is reported as such even
    // when the mouse is also absent.
    if (TaskFailed(page, kTaskCheckFirmwareVersion))
        return Failed(cli, command, "no answer from the firmware server", FirmwareVersions(page));
    // With no mouse online the current firmware version is unknown, so the comparison would mean
    // nothing; this is a failure (exit 3), not a refusal.
    if (!DeviceOnline(page.Pages())) {
        return Failed(cli, command, "no mouse is connected: its firmware version is unknown",
                      FirmwareVersions(page));
    }
    PrintVersions(cli, page.Device().session.Snapshot(), true);
    if (!upgrade)
        return page.Finish({}, command, FirmwareVersions(page));

    // Accepting the notice is what the command stands for; only a newer firmware has one.
    const PageEffects accepted = info.AcceptFirmwareNotice();
    // A refused notice ends through Finish with exit 1 and the page's messages, still carrying the
    // versions.
    if (accepted.refused)
        return page.Finish(accepted, command, FirmwareVersions(page));
    // The upgrade task is waited for here, so a failed download or write becomes exit 3 with one
    // reason instead of Finish's task-number message.
    if (TaskFailed(page, kTaskUpgradeFirmware)) {
        return Failed(cli, command,
                      "the firmware was not written: it could not be downloaded, the mouse "
                      "has no upgrade interface, or it refused the image",
                      FirmwareVersions(page));
    }
    return page.Finish({}, command, FirmwareVersions(page));
}

int RunUpdate(CliContext& cli) {
    if (!OneSubcommand(cli, "update", "check", "install"))
        return kExitUsage;
    const std::string command = "update " + cli.options.args[0];
    const bool install = cli.options.args[0] == "install";

    PageCommand page(cli);
    if (!page.Start())
        return kExitUsage;
    // The address is checked after Start but before any check is queued, so with no address
    // nothing is sent to a network.
    if (cli.config.software.updateUrl.empty())
        return page.Refuse(command, "no update address is configured (config.xml's upgrade url)");
    // Unlike firmware, the device's online state is never tested, so no mouse is needed.
    CheckApplicationVersion(page.Pages());
    if (TaskFailed(page, kTaskCheckAppVersion))
        return Failed(cli, command, "no answer from the update server", AppVersions(page, cli));
    PrintVersions(cli, page.Device().session.Snapshot(), false);
    if (!install)
        return page.Finish({}, command, AppVersions(page, cli));

    const PageEffects accepted = AcceptUpdateNotice(page.Pages());
    // A refusal without messages is taken as the package-manager case and gets its own reason; one
    // with messages is the page's own and goes through Finish.
    if (accepted.refused && accepted.messages.empty()) {
        return page.Refuse(command,
                           "this copy belongs to the package manager: update it from there");
    }
    if (accepted.refused)
        return page.Finish(accepted, command, AppVersions(page, cli));
    // A failed install task is reported here with one reason (exit 3) rather than through Finish's
    // task-number message.
    if (TaskFailed(page, kTaskUpdateApplication)) {
        return Failed(cli, command, "the installer could not be downloaded, unpacked or started",
                      AppVersions(page, cli));
    }
    return page.Finish({}, command, AppVersions(page, cli));
}

int RunRestoreDefaults(CliContext& cli) {
    // Any argument is bad usage, and it is caught before the engine starts.
    if (!cli.options.args.empty()) {
        std::fprintf(stderr, "quillora-cli: restore-defaults takes no arguments\n");
        return kExitUsage;
    }
    PageCommand page(cli);
    if (!page.Start())
        return kExitUsage;
    // The restore question is answered yes in advance, matched by its title and question texts, so
    // RestoreDefaults finds its answer already set.
    page.Dialogs().AcceptQuestion(kTextRestoreDefaultsTitle, kTextRestoreDefaultsQuestion);
    // A refusal by the page's rule becomes exit 1 through Finish; otherwise the queued writes are
    // drained and judged there.
    return page.Finish(RestoreDefaults(page.Pages()), "restore-defaults");
}

}  // namespace quillora::cli
