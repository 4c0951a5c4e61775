/*
 * Runs the update work on the device worker: checking the application and firmware versions
 * against the server, downloading and starting the application installer, and downloading and
 * writing firmware. Each function reads its inputs from the shared session and description through
 * their Update calls, stores its results there and reports to the main view. The firmware upgrade
 * reads the newest firmware version that its check stored, and the application update reads
 * newestAppVersion, so a check must come first. RegisterUpdateTasks wraps the four functions as
 * numbered worker tasks that share one config and report success through the optional taskFinished
 * callback.
 */
#include "update/UpdateTasks.h"

#include <memory>

#include "app/Trace.h"
#include "app/Utf8.h"
#include "device/DeviceTask.h"
#include "update/ApplicationUpdate.h"
#include "update/FirmwareUpdate.h"
#include "update/HidUpgradeChannel.h"
#include "update/Versions.h"

namespace quillora {
namespace {

// Without a text callback the text is empty, rather than a call through an empty std::function.
std::u16string Text(const UpdateConfig& config, int number) {
    return config.text ? config.text(number) : std::u16string();
}

const char* VerdictName(VersionVerdict verdict) {
    switch (verdict) {
        case VersionVerdict::Newer:
            return "newer";
        case VersionVerdict::NotNewer:
            return "not newer";
        case VersionVerdict::NotCompared:
            return "not compared";
        // NoAnswer falls through to the shared return, and so does any value outside the enum.
        case VersionVerdict::NoAnswer:
            break;
    }
    return "no answer";
}

}  // namespace

VersionCheck CheckAppVersion(DeviceContext& context, const UpdateConfig& config) {
    // Cleared before the query, so a failed check leaves no version from an earlier one.
    context.session.Update([](DeviceState& s) { s.newestAppVersion.clear(); });
    VersionCheck check = QueryAppVersion(config.updateAddress, config.runningVersion, config.http);
    Trace(TraceLevel::Info, "CheckAppVersion: running %s, server %s (%s, fetch %d)",
          config.runningVersion.c_str(), check.newest.c_str(), VerdictName(check.verdict),
          static_cast<int>(check.fetch));
    // NotCompared and NoAnswer leave the update state and the label as they were.
    if (check.verdict != VersionVerdict::Newer && check.verdict != VersionVerdict::NotNewer) {
        return check;
    }
    const bool newer = check.verdict == VersionVerdict::Newer;
    const std::u16string newest = FromUtf8(check.newest);
    context.session.Update([&](DeviceState& s) {
        s.newestAppVersion = newest;
        // 1 records that a newer version was found, 2 that the running one is current.
        s.appUpdateState = newer ? 1 : 2;
        // Only a newer version of a package-managed install is sent to the website;
        // UpdateApplication refuses those installs.
        s.appUpdateViaWebsite = newer && config.packageManaged;
    });
    if (newer) {
        context.view.SetAppUpdateStatus(
            AppVersionLabel(Text(config, kTextNewVersion), check.newest), true);
        context.view.PostVersionNotice(VersionNotice::Application);
    } else {
        context.view.SetAppUpdateStatus(Text(config, kTextNoNewVersion), false);
    }
    return check;
}

VersionCheck CheckFirmwareVersion(DeviceContext& context, const UpdateConfig& config) {
    const std::string address =
        ToUtf8(context.description.Update([](DeviceDescription& d) { return d.firmwareUrl; }));
    // One Update both clears the last newest version and reads the mouse's version.
    const std::string mouseVersion = ToUtf8(context.session.Update([](DeviceState& s) {
        s.newestFirmwareVersion.clear();
        return s.firmwareVersion;
    }));
    VersionCheck check = QueryFirmwareVersion(address, mouseVersion, config.http);
    Trace(TraceLevel::Info, "CheckFirmwareVersion: mouse %s, server %s (%s, fetch %d)",
          mouseVersion.c_str(), check.newest.c_str(), VerdictName(check.verdict),
          static_cast<int>(check.fetch));
    // Unlike the application check, a server version is stored even when it was not compared:
    // NotCompared with "2.1" stores "2.1" but leaves the state and the label untouched.
    if (check.newest.empty()) {
        return check;
    }
    const std::u16string newest = FromUtf8(check.newest);
    const bool compared =
        check.verdict == VersionVerdict::Newer || check.verdict == VersionVerdict::NotNewer;
    const bool newer = check.verdict == VersionVerdict::Newer;
    context.session.Update([&](DeviceState& s) {
        s.newestFirmwareVersion = newest;
        if (compared) {
            s.firmwareUpdateState = newer ? 1 : 2;
        }
    });
    if (!compared) {
        return check;
    }
    if (newer) {
        context.view.SetFirmwareUpdateStatus(
            FirmwareVersionLabel(Text(config, kTextNewVersion), check.newest), true);
        context.view.PostVersionNotice(VersionNotice::Firmware);
    } else {
        context.view.SetFirmwareUpdateStatus(Text(config, kTextNoNewVersion), false);
    }
    return check;
}

std::function<void()> FirmwareCheckAfterRead(DeviceContext& context, UpdateConfig config) {
    // The shared pointer lets the returned function be copied freely; context is captured by
    // reference and must outlive it.
    auto shared = std::make_shared<const UpdateConfig>(std::move(config));
    return [&context, shared] { CheckFirmwareVersion(context, *shared); };
}

bool UpdateApplication(DeviceContext& context, const UpdateConfig& config) {
    MainView& view = context.view;
    if (config.packageManaged) {
        // The files belong to the package manager; an installer would fight it.
        Trace(TraceLevel::Warning, "UpdateApplication: installed by the package manager");
        // Every failure path posts kDownloadFailed, so the view's progress shows the failure.
        view.PostDownloadProgress(kDownloadFailed);
        return false;
    }
    const std::string version =
        ToUtf8(context.session.Update([](DeviceState& s) { return s.newestAppVersion; }));
    const std::string installer = DownloadAppInstaller(
        config.updateAddress, version, context.dataFolder,
        [&view](int percent) { view.PostDownloadProgress(percent); }, config.http);
    // An empty path means no installer could be downloaded for that version.
    if (installer.empty()) {
        Trace(TraceLevel::Warning, "UpdateApplication: no installer for version %s",
              version.c_str());
        view.PostDownloadProgress(kDownloadFailed);
        return false;
    }
    if (!StartInstaller(installer)) {
        view.PostDownloadProgress(kDownloadFailed);
        return false;
    }
    // Reached only after the installer has started; the program is then asked to end with code 0.
    view.EndProgram(0);
    return true;
}

FirmwareUpgradeResult UpgradeFirmware(DeviceContext& context, const UpdateConfig& config) {
    MainView& view = context.view;
    // One callback serves both the download and the write steps, with a percentage and a text
    // number.
    const UpgradeProgress steps = [&view](int percent, int text) {
        view.ShowUpgradeProgress(percent, text);
    };
    const std::string address =
        ToUtf8(context.description.Update([](DeviceDescription& d) { return d.firmwareUrl; }));
    const std::string version =
        ToUtf8(context.session.Update([](DeviceState& s) { return s.newestFirmwareVersion; }));

    std::optional<FirmwareImage> image = DownloadFirmwareImage(
        address, version, context.dataFolder, steps,
        [&view](int percent) { view.PostDownloadProgress(percent); }, config.http);
    if (!image) {
        Trace(TraceLevel::Warning, "UpgradeFirmware: no image for version %s", version.c_str());
        return FirmwareUpgradeResult::NotDownloaded;
    }

    HidUpgradeChannel channel(context.link);
    const bool opened = channel.Open();
    Clock& clock = context.clock;
    // The write is tried even when Open failed; that case is told apart below.
    const FirmwareWrite written =
        FinishFirmwareUpgrade(*image, channel.Sender(), steps,
                              [&clock](std::chrono::milliseconds pause) { clock.SleepFor(pause); });
    Trace(TraceLevel::Info, "UpgradeFirmware: %zu bytes of version %s, result %d",
          image->bytes.size(), version.c_str(), static_cast<int>(written));
    switch (written) {
        case FirmwareWrite::Written:
            return FirmwareUpgradeResult::Written;
        case FirmwareWrite::TransferFailed:
            return FirmwareUpgradeResult::TransferFailed;
        case FirmwareWrite::StartFailed:
            // A start failure on a channel that never opened is reported as NoUpgradeInterface
            // instead.
            return opened ? FirmwareUpgradeResult::StartFailed
                          : FirmwareUpgradeResult::NoUpgradeInterface;
        case FirmwareWrite::ImageRefused:
            // A refused image is reported as NotDownloaded, the same as any value not listed.
            break;
    }
    return FirmwareUpgradeResult::NotDownloaded;
}

bool RegisterUpdateTasks(DeviceWorker& worker, DeviceContext& context, UpdateConfig config) {
    auto shared = std::make_shared<const UpdateConfig>(std::move(config));
    // Tasks keep this raw pointer, so the context must outlive the worker's tasks.
    DeviceContext* ctx = &context;
    // The callback is optional; without one, results are dropped.
    const auto finished = [shared](int task, bool ok) {
        if (shared->taskFinished)
            shared->taskFinished(task, ok);
    };
    bool ok = worker.RegisterTask(kTaskCheckAppVersion, [ctx, shared, finished] {
        const VersionCheck check = CheckAppVersion(*ctx, *shared);
        finished(kTaskCheckAppVersion, check.verdict != VersionVerdict::NoAnswer);
    });
    // RegisterTask comes before && ok, so every task is still registered after an earlier one
    // fails.
    ok = worker.RegisterTask(kTaskCheckFirmwareVersion, [ctx, shared, finished] {
        const VersionCheck check = CheckFirmwareVersion(*ctx, *shared);
        // Success means the server answered at all, even when the version is not newer.
        finished(kTaskCheckFirmwareVersion, check.verdict != VersionVerdict::NoAnswer);
    }) && ok;
    ok = worker.RegisterTask(kTaskUpdateApplication, [ctx, shared, finished] {
        finished(kTaskUpdateApplication, UpdateApplication(*ctx, *shared));
    }) && ok;
    ok = worker.RegisterTask(kTaskUpgradeFirmware, [ctx, shared, finished] {
        const FirmwareUpgradeResult result = UpgradeFirmware(*ctx, *shared);
        // The last step stays readable a moment before the
        // window goes, and the mouse restarts in peace.
        ctx->clock.SleepFor(std::chrono::milliseconds(100));
        ctx->view.CloseUpgradeProgress();
        ctx->clock.SleepFor(std::chrono::milliseconds(100));
        // Only a finished write counts as success.
        finished(kTaskUpgradeFirmware, result == FirmwareUpgradeResult::Written);
    }) && ok;
    return ok;
}

}  // namespace quillora
