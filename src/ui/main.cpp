// quillora: the desktop program.

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Folders.h"
#include "app/LanguageSelection.h"
#include "app/SettingsRegistry.h"
#include "app/Trace.h"
#include "app/Utf8.h"
#include "formats/AppConfig.h"
#include "ui/CommandLine.h"
#include "ui/DesktopEngine.h"
#include "ui/DesktopProgram.h"
#include "ui/DeviceMainDlg.h"
#include "ui/DpiAwareness.h"
#include "ui/ExitCodes.h"
#include "ui/ShellController.h"
#include "ui/SingleInstance.h"
#include "ui/SkinImages.h"
#include "ui/StartupConfig.h"
#include "ui/Texts.h"
#include "ui/TrayIcon.h"

namespace {

using namespace quillora;
using namespace quillora::ui;

// What start-up takes from config.xml: the product key name, the languages and the
// title bar's web address. Nothing when the file cannot be used.
std::optional<ui::StartupConfig> ReadStartup(const std::string& applicationFolder) {
    const std::string path = ConfigFilePath(applicationFolder);
    const quillora::StartupConfig startup = quillora::ReadStartupConfig(path);
    // Without a product key name there is nothing to name the application or the single instance
    // by.
    if (!startup.loaded || startup.productKeyName.empty()) {
        return std::nullopt;
    }
    // The same file is read a second time, for the web address only.
    const CatalogConfig catalog = ReadCatalogConfig(path, u"");
    return ui::StartupConfig{startup.productKeyName, startup.languages,
                             ToUtf8(catalog.software.websiteUrl)};
}

void TraceDpiDecision() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const qreal ratio = screen->devicePixelRatio();
    // Geometry is in logical pixels; the ratio turns it into device pixels, so 1280x720 at ratio
    // 1.5 gives 1920x1080.
    const QSize size = screen->geometry().size() * ratio;
    const MonitorDpi monitor{MonitorDpiQuery::Answered,
                             int(screen->logicalDotsPerInchX() * ratio + 0.5)};
    // The decision is only traced here, not applied.
    const DpiDecision decision = DecideDpiAwareness(size.width(), size.height(), monitor);
    Trace(TraceLevel::Info, "screen %dx%d at %d dpi: %s", size.width(), size.height(),
          monitor.horizontalDpi, decision.dpiAware ? "dpi-aware" : "dpi-unaware");
}

}  // namespace

int main(int argc, char** argv) {
    // Skips argv[0], the program's name; with argc 0 the range is empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "quillora: %s\n%s", parsed.error.c_str(), CommandLineUsage());
        return kExitCodeBadUsage;
    }
    const StartupOptions& options = parsed.options;

    const std::string applicationFolder = ApplicationFolder(options.folders);
    const std::optional<ui::StartupConfig> startup = ReadStartup(applicationFolder);
    if (!startup) {
        std::fprintf(stderr, "quillora: cannot read %s (use --app-dir to name the folder)\n",
                     ConfigFilePath(applicationFolder).c_str());
        return kExitCodeBadUsage;
    }
    const ui::StartupConfig& config = *startup;
    const QString productKeyName = QString::fromStdU16String(config.productKeyName);
    const QString runtimeFolder = SingleInstance::DefaultRuntimeFolder();

    // Sending needs no window, so a QCoreApplication is enough, and this run returns before
    // claiming the single instance.
    if (options.send) {
        QCoreApplication app(argc, argv);
        const bool delivered = SingleInstance::SendMessage(
            productKeyName, runtimeFolder, options.send->message, options.send->param);
        if (!delivered) {
            std::fprintf(stderr, "quillora: no running instance answered\n");
        }
        return delivered ? kExitCodeEnded : kExitCodeNotDelivered;
    }

    QApplication app(argc, argv);
    app.setApplicationName(productKeyName);
    // Hidden into the tray is still running.
    app.setQuitOnLastWindowClosed(false);
    TraceDpiDecision();

    SingleInstance instance(productKeyName, runtimeFolder);
    // A second start asks the running one to show its window and ends.
    if (instance.Claim() == SingleInstance::Role::Secondary) {
        instance.AskPrimaryToShow();
        return kExitCodeEnded;
    }

    ApplyDarkTheme();
    SystemTrayIcon tray;
    DesktopProgram program(options, tray);
    std::string error;
    // Build must succeed before the shell exists, since the connections below use it.
    if (!program.Build(error)) {
        std::fprintf(stderr, "quillora: %s\n", error.c_str());
        return kExitCodeBadUsage;
    }
    // A second start's request and other processes' messages both reach the shell.
    QObject::connect(&instance, &SingleInstance::showRequested, &program.Shell(),
                     &ShellController::BringWindowBack);
    QObject::connect(&instance, &SingleInstance::messageReceived, &program.Shell(),
                     &ShellController::HandleMessage);
    if (options.simulate) {
        Trace(TraceLevel::Info, "simulated devices: '%s'",
              options.simulate->empty() ? kDefaultSimulatedDevices : options.simulate->c_str());
    }
    program.Start();
    // With the shell's default end function, RequestExit ends the process inside exec; the lines
    // below run only when the event loop quits some other way.
    app.exec();
    program.Stop();
    return kExitCodeWindowClosed;
}
