/*
 * Drives the opened device window through its tabs and the windows its pages open, saving one
 * picture per scene through the caller's SaveScene. Controls are found by object name and clicked
 * or fed events as a user would. An event pass follows each step so the window is drawn before
 * Composite grabs it. A missing control is skipped, and its scene is still saved as the window
 * stands.
 */
#include "ui/ScreenshotDeviceScenes.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include "pages/MacroPage.h"
#include "ui/DesktopProgram.h"
#include "ui/DeviceMainDlg.h"
#include "ui/DpiNotice.h"
#include "ui/EventListView.h"
#include "ui/KeyCaptureEdit.h"
#include "ui/KeyWindow.h"
#include "ui/MacroPageView.h"
#include "ui/MainWindowController.h"
#include "ui/PaletteDialog.h"
#include "ui/ProgressWindow.h"
#include "ui/Texts.h"
#include "update/FirmwareUpgrade.h"

namespace quillora::ui {
namespace {

// The tab bar's index of each device tab (the home tab comes first).
constexpr int kButtonsTab = 1;
constexpr int kDpiTab = 2;
constexpr int kMacrosTab = 3;
constexpr int kLightingTab = 4;
constexpr int kDeviceInfoTab = 5;

constexpr int kSampleButton = 3;   // the key list's fourth row ("Back" on most models)
constexpr int kBreathingMode = 2;  // a lighting mode with colour slots
constexpr int kTextKeepConnected = 596;

// A null page gives null, so lookups on a page the window does not have fall through quietly.
template <typename T>
T* Child(QWidget* page, const char* name) {
    return page == nullptr ? nullptr : page->findChild<T*>(QLatin1String(name));
}

void Click(QWidget* page, const char* name) {
    if (auto* button = Child<QAbstractButton>(page, name)) {
        button->click();
    }
    // This runs even when the button is missing, so pending work is always drained before the next
    // capture.
    QApplication::processEvents();
}

void ShowTab(DeviceMainDlg& window, int index) {
    window.TabBar()->setCurrentIndex(index);
    // With a condition that always holds, WaitFor returns after a single pass of the event loop,
    // which is enough to draw the new tab.
    WaitFor([] { return true; });
}

void SaveButtonScenes(DeviceMainDlg& window, const SaveScene& save) {
    ShowTab(window, kButtonsTab);
    // The number passed to PageOf differs from the tab index used just above (2 against 1).
    QWidget* page = window.PageOf(2);
    if (auto* keys = Child<QTreeWidget>(page, "buttonKeyList");
        keys != nullptr && keys->topLevelItemCount() > kSampleButton) {
        keys->setCurrentItem(keys->topLevelItem(kSampleButton));
    }
    save("buttons", Composite(window, nullptr));
    Click(page, "functionRowToggle2");  // the keyboard combination
    save("buttons-keyboard", Composite(window, nullptr));
    // Each panel is closed before the next one opens, so every picture shows a single panel.
    Click(page, "keyboardCloseButton");
    Click(page, "functionRowToggle7");  // fire
    save("buttons-fire", Composite(window, nullptr));
    Click(page, "fireCloseButton");
}

// A new macro with a click, a pause and a right click; the pause open in the editor.
void SaveMacroScene(DeviceMainDlg& window, const SaveScene& save) {
    ShowTab(window, kMacrosTab);
    auto* page = qobject_cast<MacroPageView*>(window.PageOf(4));
    if (page != nullptr) {
        const int answers[] = {kInsertLeftClick, kInsertDelay, kInsertRightClick};
        int next = 0;
        // Stands in for the insert menu: successive calls return left click, pause and right
        // click, as next counts 0, 1, 2.
        page->chooseFromMenu = [&](const std::vector<MenuItem>&, QPoint) -> std::optional<int> {
            return answers[next++ % 3];
        };
        Click(page, "newMacroButton");
        for (int i = 0; i < 3; ++i) {
            Click(page, "insertEventButton");
        }
        // The lambda holds references to answers and next, which are locals of this function, so
        // it must not stay installed after it returns.
        page->chooseFromMenu = nullptr;
        if (auto* events = page->findChild<EventListView*>()) {
            events->Select(2);
        }
    }
    save("macros", Composite(window, nullptr));
}

void SaveLightingScene(DeviceMainDlg& window, const SaveScene& save) {
    ShowTab(window, kLightingTab);
    if (auto* modes = Child<QComboBox>(window.PageOf(5), "lightModeCombo")) {
        const int breathing = modes->findData(kBreathingMode);
        if (breathing >= 0) {
            modes->setCurrentIndex(breathing);
            // setCurrentIndex does not emit activated, so the signal is sent here for the page to
            // react as to a user's choice. findData gives -1 when the combo has no such mode, and
            // the scene then shows the current mode.
            emit modes->activated(breathing);
        }
    }
    save("lighting", Composite(window, nullptr));
}

}  // namespace

void SaveDevicePageScenes(DesktopProgram& program, const SaveScene& save) {
    DeviceMainDlg& window = program.Window();
    SaveButtonScenes(window, save);
    ShowTab(window, kDpiTab);
    save("dpi", Composite(window, nullptr));
    SaveMacroScene(window, save);
    SaveLightingScene(window, save);
}

void SaveDeviceDialogScenes(DesktopProgram& program, const SaveScene& save) {
    DeviceMainDlg& window = program.Window();
    MainWindowController& controller = program.Controller();

    // The notice stands in the work area's corner; here, the window's.
    ShowTab(window, kDpiTab);
    DpiNotice& notice = controller.DpiNoticeWindow();
    // 1600 is only a sample value. The event pass lets the notice take its size before it is
    // placed 16 pixels inside the window's bottom-right corner.
    notice.ShowValue(1600);
    QApplication::processEvents();
    notice.move(window.geometry().bottomRight() - QPoint(notice.width(), notice.height()) -
                QPoint(16, 16));
    save("dpi-notice", Composite(window, &notice));
    notice.hide();

    ShowTab(window, kLightingTab);
    // The windows from here on are locals, destroyed when this function returns. Each is shown
    // before CentreOver, as that helper expects.
    PaletteDialog palette(QColor(0, 160, 255), &window);
    palette.show();
    CentreOver(palette, window);
    save("palette", Composite(window, &palette));
    palette.hide();

    ShowTab(window, kMacrosTab);
    KeyWindow keys(program.Texts(), &window);
    keys.show();
    CentreOver(keys, window);
    if (KeyCaptureEdit* field = keys.CaptureField()) {
        field->setFocus();
        // A key press sent to the focused capture field gives the key window a key to display.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    }
    save("key-window", Composite(window, &keys));
    keys.hide();

    // The progress windows as the controller fills them, over the device information tab
    // whose upgrade button opens them.
    ShowTab(window, kDeviceInfoTab);
    ProgressWindow download(QStringLiteral("UpdateProcessDlg"), &window);
    download.SetProgress(42, QStringLiteral("下载文件中: %1%").arg(42));
    download.show();
    CentreOver(download, window);
    save("download-progress", Composite(window, &download));
    download.hide();

    ProgressWindow upgrade(QStringLiteral("UpgradeDlg"), &window);
    upgrade.SetNote(Text(program.Texts(), kTextKeepConnected));
    upgrade.SetProgress(
        37, QStringLiteral("%1: %2%").arg(Text(program.Texts(), kTextUpgradeWriting)).arg(37));
    upgrade.show();
    CentreOver(upgrade, window);
    save("upgrade-progress", Composite(window, &upgrade));
    upgrade.hide();
}

}  // namespace quillora::ui
