#pragma once

// The device engine as the desktop program runs it: the HID backend (hidapi over
// hidraw, or the simulated devices of --simulate), the profile store, the session, the
// link and the worker with its discovery, write and update tasks. Hot-plug events come
// from the udev monitor, watched on the window thread, or from the simulated bus.
//
//   DesktopEngine engine(setup, catalogue, registry, texts, view);
//   if (!engine.Prepare(error)) ...;   // the backend
//   engine.Start();                     // device type 101, fill, tasks 1 and 23, worker
//   ... engine.Stop();                  // at most 1000 ms

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "app/SettingsRegistry.h"
#include "device/DeviceContext.h"
#include "device/HidApi.h"
#include "device/UdevHotPlugMonitor.h"
#include "formats/AppConfig.h"
#include "lang/LanguageFile.h"
#include "protocol/DeviceEngine.h"
#include "sim/SimBus.h"
#include "sim/SimulatedDevices.h"

class QSocketNotifier;

namespace quillora::ui {

// The simulated devices when --simulate names none.
inline constexpr char kDefaultSimulatedDevices[] = "cable+receiver";

struct DesktopEngineSetup {
    std::string applicationFolder;  // ends with '/'
    std::string dataFolder;         // ends with '/'
    // --simulate's devices (empty: the default set); nothing: the real HID backend.
    std::optional<std::string> simulate;
    // The program's full path (the package-manager check of the application update).
    std::string executablePath;
};

class DesktopEngine : public QObject {
    Q_OBJECT

  public:
    DesktopEngine(DesktopEngineSetup setup, const CatalogConfig& config, SettingsRegistry& registry,
                  InterfaceTexts& texts, MainView& view, QObject* parent = nullptr);
    ~DesktopEngine() override;

    // Makes the backend and the engine; false with the reason in `error` (a --simulate
    // text that names no device the catalogue has).
    bool Prepare(std::string& error);
    // Window thread: device type 101 stored, the list filled, tasks 1 and 23 queued,
    // the worker started, hot-plug watched.
    bool Start();
    // Stops hot-plug and the worker (waits at most 1000 ms for its current turn).
    bool Stop();

    DeviceContext& Context() { return *context_; }
    DeviceEngine& Engine() { return *engine_; }
    void QueueTask(int code) { engine_->QueueTask(code); }

    // Only with --simulate.
    sim::SimBus* SimBus() { return simBus_.get(); }
    sim::SimulatedDevices& Simulated() { return simulated_; }
    // Where hot-plug events come from: "simulated", "udev", "kernel" or "none".
    const char* HotPlugSource() const;

  private:
    void WatchHotPlug();

    DesktopEngineSetup setup_;
    const CatalogConfig& config_;
    SettingsRegistry& registry_;
    InterfaceTexts& texts_;
    MainView& view_;

    std::unique_ptr<sim::SimBus> simBus_;
    sim::SimulatedDevices simulated_;
    std::unique_ptr<HidApi> hidapi_;
    HidApi* api_ = nullptr;

    DeviceSession session_;
    DescriptionHolder description_;
    DataStore store_;
    std::unique_ptr<HidDeviceLink> link_;
    std::unique_ptr<DeviceContext> context_;
    std::unique_ptr<DeviceEngine> engine_;

    UdevHotPlugMonitor monitor_;
    QSocketNotifier* monitorNotifier_ = nullptr;
    bool started_ = false;
};

}  // namespace quillora::ui
