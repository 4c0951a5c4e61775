/*
 * Runs the whole desktop program once, in one language, from a temporary folder of its own. It
 * waits for the simulated mouse to come online, then walks through the home page, device tabs,
 * dialogs and pages, saving each as <scene>-<language>.png. A scene whose picture is null or
 * cannot be written counts as a failure, and the count is returned. Setup failures return early.
 */
#include "ui/ScreenshotScenes.h"

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTemporaryDir>
#include <cstdio>

#include "app/SettingsRegistry.h"
#include "pages/PageContext.h"
#include "ui/AboutDlg.h"
#include "ui/DesktopProgram.h"
#include "ui/DeviceListWidget.h"
#include "ui/DeviceMainDlg.h"
#include "ui/MainWindowController.h"
#include "ui/SaveIndicator.h"
#include "ui/ScreenshotDeviceScenes.h"
#include "ui/SkinnedMessageBox.h"
#include "ui/Texts.h"
#include "ui/TrayIcon.h"

namespace quillora::ui {
namespace {

// A tray that reports itself unavailable and ignores every call, so the run puts no icon on the
// desktop.
class NoTray final : public TrayIconSeam {
  public:
    bool IsAvailable() const override { return false; }
    void Show(const QIcon&, const QString&) override {}
    void SetToolTip(const QString&) override {}
    void SetExitText(const QString&) override {}
    void Remove() override {}
    bool IsShown() const override { return false; }
};

}  // namespace

int SaveProgramScenes(const std::string& applicationFolder, int language, const QString& outDir) {
    // The folder, and everything the run writes in it, are removed when this function returns.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return 1;
    }
    const std::string base = folder.path().toStdString() + "/";
    {
        SettingsRegistry registry(base + "config/");
        registry.ReadLanguage();  // makes the settings file
        registry.WriteLanguage(language);
    }
    StartupOptions options;
    options.simulate = std::string();
    options.folders = FolderOverrides{applicationFolder, base + "data/", base + "config/"};
    NoTray tray;
    int failures = 0;
    DesktopProgram program(options, tray, [](int) {});
    std::string error;
    if (!program.Build(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    program.Start();
    DeviceMainDlg& window = program.Window();
    window.move(0, 0);
    window.resize(kDesignWidth, kDesignHeight);
    window.show();
    MainWindowController& controller = program.Controller();

    const auto save = [&](const char* scene, const QPixmap& shot) {
        const QString name =
            QDir(outDir).filePath(QStringLiteral("%1-%2.png").arg(scene).arg(language));
        // A null picture counts as a failure, as does a failed write. Only files actually written
        // are printed.
        if (!shot.isNull() && shot.save(name)) {
            std::printf("%s\n", qPrintable(name));
        } else {
            ++failures;
        }
    };

    const int tile = controller.TileIndexOf(101);
    // All three must hold within WaitFor's 15 s: the tile is online, its version has been read,
    // and a current profile is set.
    const bool read = WaitFor([&] {
        return window.DeviceList()->IsOnline(tile) &&
               !window.DeviceList()->VersionText(tile).isEmpty() &&
               CurrentProfile(program.Pages()) != 0;
    });
    if (!read) {
        std::fprintf(stderr, "the simulated mouse did not come online\n");
        // failures is still 0 at this point, so this returns 1.
        return failures + 1;
    }
    save("home", Composite(window, nullptr));

    controller.OpenTile(tile);
    WaitFor([&] { return window.CurrentPageId() == 2; });  // the opening's queued layout
    SaveDevicePageScenes(program, save);
    SaveDeviceDialogScenes(program, save);
    window.TabBar()->setCurrentIndex(5);
    WaitFor([] { return true; });
    save("device-info", Composite(window, nullptr));

    // The effects given here bring up the save indicator, which is captured at once, before its
    // timer hides it.
    controller.Apply(PageEffects{false, {}, {}, true, std::nullopt});
    save("save-indicator", Composite(window, &controller.SaveIndicatorWindow()));
    controller.SaveIndicatorWindow().hide();

    controller.ProfileButton();
    // The chooser and the About window may be null. Composite then draws the main window alone,
    // and the close is skipped.
    save("profile-chooser", Composite(window, controller.Chooser()));
    if (controller.Chooser() != nullptr) {
        controller.Chooser()->close();
    }

    SkinnedMessageBox::Content content;
    content.title = Text(program.Texts(), 570);
    content.message = Text(program.Texts(), 571);
    content.type = kMessageBoxOkCancel;
    content.okText = Text(program.Texts(), 23);
    content.cancelText = Text(program.Texts(), 25);
    SkinnedMessageBox box(content, &window);
    box.show();
    CentreOver(box, window);
    save("message-box", Composite(window, &box));
    box.hide();

    controller.ShowAbout();
    save("about", Composite(window, controller.AboutWindow()));
    if (controller.AboutWindow() != nullptr) {
        controller.AboutWindow()->close();
    }

    window.ShowSettingsPage();
    save("settings", Composite(window, nullptr));

    // Stop runs before the program and the temporary folder are destroyed.
    program.Stop();
    return failures;
}

}  // namespace quillora::ui
