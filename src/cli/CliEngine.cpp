#include "cli/CliEngine.h"

#include <chrono>

#include "app/Folders.h"
#include "app/LanguageSelection.h"
#include "app/Utf8.h"
#include "device/DeviceTask.h"
#include "device/OpenDevice.h"
#include "protocol/ProfileSetup.h"
#include "protocol/WriteTasks.h"
#include "update/ApplicationUpdate.h"
#include "update/UpdateTasks.h"

namespace quillora::cli {
namespace {

// A task code of the command line's own: it runs after everything queued before it.
constexpr int kTaskDrainMarker = 1000;

}  // namespace

CliEngine::CliEngine(CliContext& cli)
    : cli_(cli), registry_(cli.configFolder), texts_(cli.applicationFolder, kEnglishLanguage) {
    link_ = std::make_unique<HidDeviceLink>(*cli.api);
    link_->SetWireLog(cli.wireLog.get());
    context_ = std::unique_ptr<DeviceContext>(
        new DeviceContext{*link_, store_, session_, view_, registry_, SystemClock::Shared(),
                          cli.config.catalog, description_, cli.applicationFolder, cli.dataFolder});
    engine_ = std::make_unique<DeviceEngine>(*context_);
    engine_->Hooks().text = [this](int n) { return texts_.GetText(n); };

    const auto finished = [this](int task, bool ok) {
        if (ok)
            return;
        std::lock_guard<std::mutex> guard(failedMutex_);
        failed_.push_back(task);
    };
    WriteTaskHooks hooks;
    hooks.prepareProfiles = [this] { InitialiseProfiles(*context_, engine_->Hooks().text); };
    hooks.taskFinished = finished;
    RegisterWriteTasks(engine_->Worker(), *context_, hooks);

    UpdateConfig update;
    update.runningVersion = ToUtf8(cli.config.software.version);
    update.updateAddress = ToUtf8(cli.config.software.updateUrl);
    update.packageManaged =
        InstalledByPackageManager(ExecutableFolder() + "quillora-cli", cli.applicationFolder);
    update.text = [this](int n) { return texts_.GetText(n); };
    update.taskFinished = finished;
    RegisterUpdateTasks(engine_->Worker(), *context_, update);
    engine_->Worker().RegisterTask(kTaskDrainMarker, [this] {
        std::lock_guard<std::mutex> guard(drainMutex_);
        ++drainsRun_;
        drained_.notify_all();
    });
}

CliEngine::~CliEngine() {
    engine_.reset();  // stops the worker before the context goes away
}

bool CliEngine::Start(std::string& error) {
    int initial = 101;
    if (!cli_.options.model.empty()) {
        const std::u16string wanted = FromUtf8(cli_.options.model);
        initial = 0;
        for (const CatalogModel& model : cli_.config.catalog.models) {
            if (model.deviceAttr == wanted)
                initial = model.deviceType;
        }
        if (initial == 0) {
            error = "--model: no catalogued model \"" + cli_.options.model + "\"";
            return false;
        }
    }
    CreateFolder(cli_.configFolder);
    // The first read makes the settings key, as at start-up.
    texts_.SetLanguage(
        SelectStartupLanguage(registry_, cli_.startup.languages, UserDefaultUiLanguage()));
    CreateFolder(DatabaseFolder(cli_.dataFolder));
    EngineStart start;
    start.initialDeviceType = initial;
    start.queueAppVersionCheck = false;  // only `update check` asks a server
    engine_->Start(start);
    Drain();

    const int selected = session_.Snapshot().currentDeviceType;
    const int model = selected != 0 ? selected : initial;
    const OpenDeviceResult opened = engine_->OpenSelectedDevice(model);
    if (!opened.opened) {
        // No device: the model's database and profiles are still there for the commands
        // that only read or change the store. With nothing connected the refresh selected
        // no model, so the switch is told which one, else it would open a database of no
        // model at all.
        session_.Update([&](DeviceState& s) {
            if (s.currentDeviceType == 0)
                s.currentDeviceType = model;
        });
        engine_->QueueTask(kTaskSwitchModel);
    }
    Drain();
    TakeFailedTasks();  // what start-up met is not the command's doing
    if (cli_.simBus && cli_.simSetup.nak > 0) {
        sim::Faults faults;
        faults.refuse = cli_.simSetup.nak;
        for (const std::optional<sim::UnitId>& unit :
             {cli_.simulated.cable, cli_.simulated.receiver}) {
            if (unit)
                cli_.simBus->SetFaults(*unit, faults);
        }
    }
    return true;
}

std::vector<int> CliEngine::TakeFailedTasks() {
    std::lock_guard<std::mutex> guard(failedMutex_);
    std::vector<int> failed;
    failed.swap(failed_);
    return failed;
}

void CliEngine::Drain() {
    unsigned long long target;
    {
        std::lock_guard<std::mutex> guard(drainMutex_);
        target = ++drainsQueued_;
    }
    engine_->QueueTask(kTaskDrainMarker);
    std::unique_lock<std::mutex> lock(drainMutex_);
    drained_.wait(lock, [&] { return drainsRun_ >= target; });
}

void CliEngine::Stop() {
    engine_->Stop(std::chrono::milliseconds::max());
}

int CliEngine::CurrentProfile() const {
    return session_.Snapshot().currentProfile;
}

}  // namespace quillora::cli
