#pragma once

// The desktop program put together: the settings, texts and skin, the main window with
// its controller, pages and windows, the tray and the shell, and the device engine over
// real or simulated devices. main() builds one after the single-instance check; tests
// build one over private folders and a fake tray.

#include <QObject>
#include <memory>
#include <string>

#include "app/AutoStartEntry.h"
#include "app/SettingsRegistry.h"
#include "formats/AppConfig.h"
#include "lang/LanguageFile.h"
#include "pages/PageContext.h"
#include "ui/CommandLine.h"
#include "ui/ShellController.h"
#include "ui/StartupConfig.h"

namespace quillora::ui {

class DesktopEngine;
class DeviceInfoPageView;
class DeviceMainDlg;
class MainWindowController;
class QtMainView;
class QtPageDialogs;
class SettingsPageView;
class SimulatorMenu;
class SkinImages;
class TrayIconSeam;

class DesktopProgram : public QObject {
    Q_OBJECT

  public:
    DesktopProgram(const StartupOptions& options, TrayIconSeam& tray,
                   ShellController::EndProcess endProcess = &ShellController::EndProcessNow,
                   QObject* parent = nullptr);
    ~DesktopProgram() override;

    // Reads config.xml, builds the window and the engine's backend. False with the
    // reason in `error`.
    bool Build(std::string& error);
    // Centres the window, starts the engine and shows the window (unless it starts
    // hidden).
    bool Start();
    // Stops the engine's worker (at most 1000 ms); the window stays.
    void Stop();

    DeviceMainDlg& Window() const { return *window_; }
    MainWindowController& Controller() const { return *controller_; }
    DesktopEngine& Engine() const { return *engine_; }
    ShellController& Shell() const { return *shell_; }
    InterfaceTexts& Texts() const { return *texts_; }
    SettingsRegistry& Registry() const { return *registry_; }
    PageContext& Pages() const { return *pages_; }
    SettingsPageView& SettingsView() const { return *settingsView_; }
    DeviceInfoPageView& DeviceInfoView() const { return *deviceInfoView_; }
    SimulatorMenu* Simulator() const { return simulator_; }
    const std::string& DataFolder() const { return dataFolder_; }

    // Every caption again (a language chosen, message 2022).
    void SetAllTexts();

  private:
    // The device pages of tabs 2 to 5.
    void AddDevicePageViews();

    StartupOptions options_;
    TrayIconSeam& tray_;
    ShellController::EndProcess endProcess_;
    std::string applicationFolder_;
    std::string dataFolder_;
    std::string configFolder_;
    StartupConfig startup_;
    CatalogConfig catalog_;

    std::unique_ptr<SettingsRegistry> registry_;
    std::unique_ptr<InterfaceTexts> texts_;
    std::unique_ptr<SkinImages> skin_;
    std::unique_ptr<AutoStartEntry> autoStart_;
    std::unique_ptr<DeviceMainDlg> window_;
    std::unique_ptr<QtPageDialogs> dialogs_;
    std::unique_ptr<PageContext> pages_;
    std::unique_ptr<MainWindowController> controller_;
    std::unique_ptr<QtMainView> view_;
    std::unique_ptr<DesktopEngine> engine_;
    std::unique_ptr<ShellController> shell_;
    SettingsPageView* settingsView_ = nullptr;
    DeviceInfoPageView* deviceInfoView_ = nullptr;
    SimulatorMenu* simulator_ = nullptr;
};

}  // namespace quillora::ui
