/*
 * Builds and runs the device engine over either a simulated bus or hidapi. Prepare must succeed
 * first: it chooses the backend, then builds the link, the device context and the engine from it,
 * and registers the write and update tasks with a text hook that reads the interface texts. Start
 * watches hot-plug and then starts the worker. Stop reverses that order: it turns off the
 * notifier, closes the monitor and detaches the simulated bus listener before it waits for the
 * worker.
 */
#include "ui/DesktopEngine.h"

#include <QSocketNotifier>
#include <chrono>

#include "app/Folders.h"
#include "app/Trace.h"
#include "app/Utf8.h"
#include "device/HidapiBackend.h"
#include "device/HotPlugService.h"
#include "protocol/ProfileSetup.h"
#include "protocol/WriteTasks.h"
#include "sim/CatalogIdentities.h"
#include "sim/SimHotPlug.h"
#include "sim/SimSetup.h"
#include "update/ApplicationUpdate.h"
#include "update/UpdateTasks.h"

namespace quillora::ui {
namespace {}  // namespace

DesktopEngine::DesktopEngine(DesktopEngineSetup setup, const CatalogConfig& config,
                             SettingsRegistry& registry, InterfaceTexts& texts, MainView& view,
                             QObject* parent)
    : QObject(parent),
      setup_(std::move(setup)),
      config_(config),
      registry_(registry),
      texts_(texts),
      view_(view) {}

DesktopEngine::~DesktopEngine() {
    if (simBus_) {
        simBus_->SetListener({});
    }
    engine_.reset();  // stops the worker before the context goes away
}

bool DesktopEngine::Prepare(std::string& error) {
    if (setup_.simulate) {
        const std::string devices =
            setup_.simulate->empty() ? std::string(kDefaultSimulatedDevices) : *setup_.simulate;
        const sim::SimSetupResult parsed = sim::ParseSimSetup(devices);
        if (!parsed.setup) {
            error = "--simulate: " + parsed.error;
            return false;
        }
        simBus_ = std::make_unique<sim::SimBus>();
        // The data folder is made before the simulated devices are plugged, because they are given
        // that folder.
        CreateFolder(setup_.dataFolder);
        simulated_ = sim::PlugSimulatedDevices(
            *simBus_, *parsed.setup, sim::SimIdentitiesOf(config_.catalog), setup_.dataFolder);
        if (!simulated_.error.empty()) {
            error = "--simulate: " + simulated_.error;
            return false;
        }
        // Both branches set api_, which the link below is built on.
        api_ = simBus_.get();
    } else {
        hidapi_ = std::make_unique<HidapiBackend>();
        api_ = hidapi_.get();
    }

    link_ = std::make_unique<HidDeviceLink>(*api_);
    // The context is built from members of this object, so those members are declared ahead of
    // context_ and engine_.
    context_ = std::unique_ptr<DeviceContext>(new DeviceContext{
        *link_, store_, session_, view_, registry_, SystemClock::Shared(), config_.catalog,
        description_, setup_.applicationFolder, setup_.dataFolder});
    engine_ = std::make_unique<DeviceEngine>(*context_);
    // The lambda reads texts_ at each call, so a language chosen later is seen by every hook that
    // uses it.
    const auto text = [this](int n) { return texts_.GetText(n); };
    engine_->Hooks().text = text;

    WriteTaskHooks hooks;
    hooks.prepareProfiles = [this, text] { InitialiseProfiles(*context_, text); };
    RegisterWriteTasks(engine_->Worker(), *context_, hooks);

    UpdateConfig update;
    update.runningVersion = ToUtf8(config_.software.version);
    update.updateAddress = ToUtf8(config_.software.updateUrl);
    // Whether a package manager installed the program is judged from the executable path and the
    // application folder.
    update.packageManaged =
        InstalledByPackageManager(setup_.executablePath, setup_.applicationFolder);
    update.text = text;
    engine_->Hooks().checkFirmwareVersion = FirmwareCheckAfterRead(*context_, update);
    RegisterUpdateTasks(engine_->Worker(), *context_, update);
    return true;
}

bool DesktopEngine::Start() {
    // Returns false if Prepare did not build an engine, or if Start already ran.
    if (!engine_ || started_) {
        return false;
    }
    // Hot-plug is watched before the worker starts.
    WatchHotPlug();
    started_ = engine_->Start(EngineStart{});
    Trace(TraceLevel::Info, "engine started (hot-plug: %s)", HotPlugSource());
    return started_;
}

bool DesktopEngine::Stop() {
    if (monitorNotifier_ != nullptr) {
        monitorNotifier_->setEnabled(false);
    }
    monitor_.Close();
    if (simBus_) {
        simBus_->SetListener({});
    }
    // If Prepare failed before making an engine, there is no worker to wait for, so this counts as
    // stopped.
    if (!engine_) {
        return true;
    }
    const bool stopped = engine_->Stop(std::chrono::milliseconds(1000));
    if (!stopped) {
        Trace(TraceLevel::Warning, "the worker did not stop within 1000 ms");
    }
    return stopped;
}

const char* DesktopEngine::HotPlugSource() const {
    if (simBus_) {
        return "simulated";
    }
    // When the monitor is open, the source name is the one the monitor reports.
    return monitor_.IsOpen() ? monitor_.Source() : "none";
}

void DesktopEngine::WatchHotPlug() {
    if (simBus_) {
        sim::ConnectHotPlug(*simBus_, engine_->HotPlug());
        return;
    }
    // If the monitor fails to open, no notifier is made; Stop's null check allows for that.
    if (!monitor_.Open()) {
        Trace(TraceLevel::Warning, "no hot-plug events: the udev monitor is unavailable");
        return;
    }
    // The notifier is a child of this object and fires on the window thread whenever the monitor's
    // descriptor becomes readable.
    monitorNotifier_ = new QSocketNotifier(monitor_.Fd(), QSocketNotifier::Read, this);
    connect(monitorNotifier_, &QSocketNotifier::activated, this,
            [this] { engine_->HotPlug().OnMonitorReadable(monitor_); });
}

}  // namespace quillora::ui
