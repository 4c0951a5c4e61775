/*
 * Builds the whole desktop program and owns it. Build reads the startup config, makes the folders,
 * settings, texts and skin, and then the window. It prepares the engine before the controller,
 * because the page context needs the engine's device context. It then adds the pages, the optional
 * simulator menu and the shell with its tray icon. Start and Stop run the engine. The destructor
 * stops the worker before it tears down the objects that worker calls could reach.
 */
#include "ui/DesktopProgram.h"

#include <QPushButton>
#include <QScreen>
#include <QTabBar>

#include "app/Folders.h"
#include "app/LanguageSelection.h"
#include "app/Trace.h"
#include "app/Utf8.h"
#include "ui/ButtonPageView.h"
#include "ui/DesktopEngine.h"
#include "ui/DeviceInfoPageView.h"
#include "ui/DeviceMainDlg.h"
#include "ui/DpiPageView.h"
#include "ui/LightingPageView.h"
#include "ui/MacroPageView.h"
#include "ui/MainWindowController.h"
#include "ui/QtMainView.h"
#include "ui/QtPageDialogs.h"
#include "ui/SettingsPageView.h"
#include "ui/SimulatorMenu.h"
#include "ui/SkinImages.h"
#include "ui/Texts.h"
#include "ui/TrayIcon.h"

namespace quillora::ui {

DesktopProgram::DesktopProgram(const StartupOptions& options, TrayIconSeam& tray,
                               ShellController::EndProcess endProcess, QObject* parent)
    : QObject(parent), options_(options), tray_(tray), endProcess_(std::move(endProcess)) {}

// Stop runs first. The explicit resets then drop the engine, view, controller and shell while the
// window still exists. The page views are Qt children of the window, so they are deleted with it.
DesktopProgram::~DesktopProgram() {
    Stop();
    engine_.reset();  // no worker call is left to reach the window
    view_.reset();
    controller_.reset();
    shell_.reset();
    window_.reset();
}

bool DesktopProgram::Build(std::string& error) {
    applicationFolder_ = ApplicationFolder(options_.folders);
    const std::string configPath = ConfigFilePath(applicationFolder_);
    const quillora::StartupConfig startup = quillora::ReadStartupConfig(configPath);
    // A config file that loads but has no product key name is treated the same as one that cannot
    // be read.
    if (!startup.loaded || startup.productKeyName.empty()) {
        error = "cannot read " + configPath + " (use --app-dir to name the folder)";
        return false;
    }
    // The catalogue is read from the same config file, under the "device/" prefix.
    catalog_ = ReadCatalogConfig(configPath, u"device/");
    startup_ = StartupConfig{startup.productKeyName, startup.languages,
                             ToUtf8(catalog_.software.websiteUrl)};
    const QString productKeyName = QString::fromStdU16String(startup_.productKeyName);
    dataFolder_ = ApplicationDataFolder(startup_.productKeyName, options_.folders);
    configFolder_ = ConfigFolder(startup_.productKeyName, options_.folders);

    // The config folder must exist before the registry is made over it.
    CreateFolder(configFolder_);
    registry_ = std::make_unique<SettingsRegistry>(configFolder_);
    // The startup language is chosen from the registry, the configured languages and the user's
    // default UI language.
    const int language =
        SelectStartupLanguage(*registry_, startup_.languages, UserDefaultUiLanguage());
    texts_ = std::make_unique<InterfaceTexts>(applicationFolder_, language);
    CreateFolder(DatabaseFolder(dataFolder_));
    skin_ = std::make_unique<SkinImages>(
        QString::fromStdString(SkinFolder(applicationFolder_, "dark/")));
    autoStart_ =
        std::make_unique<AutoStartEntry>(AutoStartEntry::DefaultFolder(), startup_.productKeyName);

    window_ = std::make_unique<DeviceMainDlg>(*texts_, *skin_, productKeyName);
    window_->SetWebsiteUrl(QString::fromStdString(startup_.websiteUrl));
    dialogs_ = std::make_unique<QtPageDialogs>(*window_, *texts_);

    // The worker's calls are queued onto the window thread and reach the controller,
    // which is made once the engine's device context exists (before the worker starts).
    view_ = std::make_unique<QtMainView>(*window_);
    // The executable path is the executable folder followed by "quillora".
    DesktopEngineSetup setup{applicationFolder_, dataFolder_, options_.simulate,
                             ExecutableFolder() + "quillora"};
    engine_ = std::make_unique<DesktopEngine>(setup, catalog_, *registry_, *texts_, *view_);
    if (!engine_->Prepare(error)) {
        return false;
    }
    // The lambdas capture raw pointers to the engine and texts rather than this. Those objects
    // live as long as the unique_ptrs that own them.
    DesktopEngine* engine = engine_.get();
    InterfaceTexts* texts = texts_.get();
    pages_ = std::unique_ptr<PageContext>(
        new PageContext{engine_->Context(), [texts](int n) { return texts->GetText(n); }, *dialogs_,
                        [engine](int task) { engine->QueueTask(task); }});
    controller_ = std::make_unique<MainWindowController>(
        *window_, *pages_, *texts_, *skin_,
        [engine](int deviceType) { return engine->Engine().OpenSelectedDevice(deviceType); });
    // The view was handed to the engine before the controller existed. It gets its target here,
    // after the engine is prepared and before Start runs the worker.
    view_->SetTarget(*controller_);
    controller_->SetWebsiteUrl(QString::fromStdString(startup_.websiteUrl));
    controller_->FillDeviceList(catalog_.catalog);

    SettingsEnvironment environment{*autoStart_, ExecutableFolder() + "quillora",
                                    startup_.languages, [texts] { return texts->Language(); },
                                    [texts](int language) { texts->SetLanguage(language); }};
    // Each link pairs a text number with a catalogue URL, converted to a QString.
    const auto link = [](int text, const std::u16string& url) {
        return SettingsLink{text, QString::fromStdU16String(url)};
    };
    // The settings and device-info views are parented to the window, which owns them. Only raw
    // pointers are kept here.
    settingsView_ = new SettingsPageView(
        *pages_, *controller_, environment, *texts_, *skin_,
        {link(3, catalog_.software.websiteUrl), link(615, catalog_.software.feedbackUrl),
         link(616, catalog_.software.questionsUrl)},
        window_.get());
    controller_->SetSettingsView(settingsView_);
    deviceInfoView_ = new DeviceInfoPageView(*pages_, *controller_, *texts_, window_.get());
    controller_->SetDeviceInfoView(deviceInfoView_);
    AddDevicePageViews();
    connect(settingsView_, &SettingsPageView::returnRequested, window_.get(),
            &DeviceMainDlg::LeaveSettingsPage);
    connect(settingsView_, &SettingsPageView::textsChanged, this, &DesktopProgram::SetAllTexts);

    // The simulator menu exists only when the engine runs over the simulated bus.
    if (engine_->SimBus() != nullptr) {
        simulator_ = new SimulatorMenu(*engine_->SimBus(), engine_->Simulated());
        window_->AddTitleBarButton(simulator_);
    }

    // Ending the program stops the worker first (at most 1000 ms).
    ShellController::EndProcess end = [this](int code) {
        Stop();
        endProcess_(code);
    };
    // The shell receives the wrapped end function, so ending through the shell also stops the
    // worker.
    shell_ = std::make_unique<ShellController>(*window_, tray_, *registry_, end);
    shell_->AddTrayIcon(skin_->Icon(QStringLiteral("DeviceDriver.ico")), productKeyName,
                        Text(*texts_, 12));
    connect(window_.get(), &DeviceMainDlg::closeRequested, shell_.get(),
            &ShellController::CloseButtonClicked);
    connect(shell_.get(), &ShellController::textsResetRequested, this,
            &DesktopProgram::SetAllTexts);
    connect(shell_.get(), &ShellController::exitDeferred, controller_.get(),
            &MainWindowController::ExitDeferred);
    // The controller reaches the shell only through these callbacks. A request to end the program
    // ignores its code and goes through the shell's RequestExit.
    controller_->SetExitBlocker([this](bool blocked) { shell_->SetExitBlocked(blocked); });
    controller_->SetEndProgram([this](int) { shell_->RequestExit(); });
    return true;
}

void DesktopProgram::AddDevicePageViews() {
    auto* buttons = new ButtonPageView(*pages_, *controller_, *texts_, *skin_, window_.get());
    auto* dpi = new DpiPageView(*pages_, *controller_, *texts_, *skin_, window_.get());
    auto* macros = new MacroPageView(*pages_, *controller_, *texts_, *skin_, window_.get());
    auto* lighting = new LightingPageView(*pages_, *controller_, *texts_, *skin_, window_.get());
    // Tabs 2 to 5 map to the button, DPI, macro and lighting pages. The DPI page also serves as
    // the controller's DPI display.
    controller_->AddDevicePages({{2, buttons}, {3, dpi}, {4, macros}, {5, lighting}});
    controller_->SetDpiPageDisplay(dpi);
    // While a macro is being recorded the user stays on its page and profile.
    DeviceMainDlg* window = window_.get();
    connect(macros, &MacroPageView::recordingChanged, window, [window](bool recording) {
        // The tab bar and the profile button are turned off for as long as recording lasts, and
        // turned back on when it ends.
        window->TabBar()->setEnabled(!recording);
        window->ProfileButton()->setEnabled(!recording);
    });
}

void DesktopProgram::SetAllTexts() {
    controller_->SetAllTexts();
    // The shell's exit caption, text 12, is set here alongside the controller's captions.
    shell_->SetExitText(Text(*texts_, 12));
}

bool DesktopProgram::Start() {
    // If the window has no screen, it is shown where it already is.
    if (const QScreen* screen = window_->screen()) {
        QRect frame = window_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
    // The engine's result is returned whether or not the window is shown.
    const bool started = engine_->Start();
    // Whether to start hidden depends on the options and on the registry value "autorun_minimize".
    if (!StartsHidden(options_, registry_->ReadInt("autorun_minimize"))) {
        window_->show();
    }
    return started;
}

void DesktopProgram::Stop() {
    // Does nothing when Build never made an engine, so the destructor and the end function can
    // call it at any time.
    if (engine_) {
        engine_->Stop();
    }
}

}  // namespace quillora::ui
