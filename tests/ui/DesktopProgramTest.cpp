// The desktop program as a whole over the simulated mouse: start-up, the home page, the
// device pages and their frames on the wire, the profile chooser, the language, the
// tray's exit and the close button's exit modes, and exit during a firmware upgrade.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QtTest>
#include <memory>
#include <optional>

#include "pages/PageContext.h"
#include "support/TempDir.h"
#include "ui/AboutDlg.h"
#include "ui/DesktopEngine.h"
#include "ui/DesktopProgram.h"
#include "ui/DeviceInfoPageView.h"
#include "ui/DeviceListWidget.h"
#include "ui/DeviceMainDlg.h"
#include "ui/DpiLevelControl.h"
#include "ui/DpiNotice.h"
#include "ui/KeyCaptureEdit.h"
#include "ui/KeyWindow.h"
#include "ui/MainWindowController.h"
#include "ui/ProfileChooserPopup.h"
#include "ui/SaveIndicator.h"
#include "ui/SettingsPageView.h"
#include "ui/SimulatorMenu.h"
#include "ui/SkinnedMessageBox.h"
#include "ui/Texts.h"
#include "ui/TrayIcon.h"

using namespace quillora;
using namespace quillora::ui;

namespace {

constexpr int kWait = 20000;  // ms; generous, the machine is shared

class FakeTray final : public TrayIconSeam {
  public:
    bool shown = false;
    QString exitText;
    bool IsAvailable() const override { return true; }
    void Show(const QIcon&, const QString&) override { shown = true; }
    void SetToolTip(const QString&) override {}
    void SetExitText(const QString& text) override { exitText = text; }
    void Remove() override { shown = false; }
    bool IsShown() const override { return shown; }
};

// One program over private folders and the simulated cable and receiver.
struct Program {
    testing::TempDir folder;
    FakeTray tray;
    std::vector<int> exits;
    std::unique_ptr<DesktopProgram> program;

    // `devices`: what --simulate names; nothing: the real HID backend.
    explicit Program(std::optional<std::string> devices = std::string("cable+receiver")) {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder / "xdg"));
        StartupOptions options;
        options.simulate = devices;
        options.folders =
            FolderOverrides{QUILLORA_SOURCE_DIR "/data/", folder / "data/", folder / "config/"};
        program = std::make_unique<DesktopProgram>(options, tray,
                                                   [this](int code) { exits.push_back(code); });
        std::string error;
        if (!program->Build(error)) {
            qFatal("build failed: %s", error.c_str());
        }
        program->Start();
    }

    DeviceMainDlg& Window() { return program->Window(); }
    DeviceListWidget& List() { return *Window().DeviceList(); }
    sim::SimBus& Bus() { return *program->Engine().SimBus(); }
    sim::UnitId Cable() { return *program->Engine().Simulated().cable; }
    int Tile(int deviceType) { return program->Controller().TileIndexOf(deviceType); }
    QString Text(int number) { return ui::Text(program->Texts(), number); }

    // Waits for the start-up read and what it showed, then opens the simulated model
    // from its tile.
    bool OpenMouse() {
        const bool read = QTest::qWaitFor(
            [&] {
                return List().IsOnline(Tile(101)) && CurrentProfile(program->Pages()) != 0 &&
                       !List().VersionText(Tile(101)).isEmpty();
            },
            kWait);
        QCoreApplication::processEvents();  // the read's last calls to the window
        if (!read) {
            return false;
        }
        program->Controller().OpenTile(Tile(101));
        return Window().CurrentPageId() == 2;
    }
    // The profile button's chooser; null when it did not open.
    ProfileChooserPopup* OpenChooser() {
        program->Controller().ProfileButton();
        return qobject_cast<ProfileChooserPopup*>(program->Controller().Chooser());
    }
    // Waits until the mouse received at least one report after the last clear.
    bool FrameWritten() {
        return QTest::qWaitFor([&] { return !Bus().Written(Cable()).empty(); }, kWait);
    }
};

}  // namespace

class DesktopProgramTest : public QObject {
    Q_OBJECT

  private slots:
    void startsWithTilesThatGoOnline();
    void startsOnTheRealBackendWithoutAMouse();
    void opensTheDeviceOnItsButtonPage();
    void refusesAnOfflineDevice();
    void deviceInfoAndSettingsActionsReachTheMouse();
    void settingsStartupBoxesWriteTheAutostartEntry();
    void switchesProfileThroughTheChooser();
    void renamingInTheChooserSwitchesWhenItCloses();
    void languageChoiceChangesEveryCaption();
    void message2022SetsTextsAgain();
    void trayExitEndsWithCodeZero();
    void closeButtonFollowsTheExitMode();
    void exitWaitsForAFirmwareUpgrade();
    void applicationNoticeStartsTheDownload();
    void simulatorMenuPullsAndPlugsTheCable();
    void mouseDpiButtonShowsTheNotice();
    void transientWindowsCloseWhenTheMouseGoes();
    void dpiLevelTypedOnItsTabReachesTheMouse();
    void recordingHoldsTheTabsAndStopsWhenTheMouseGoes();
    void keyWindowHandsBackTheKeyPressed();
    void logoOpensTheAboutWindowWithTheCableRelease();
};

void DesktopProgramTest::startsWithTilesThatGoOnline() {
    Program p;
    QVERIFY(p.Window().isVisible());
    QCOMPARE(p.List().Count(), 3);  // every catalogued model, in catalogue order
    QCOMPARE(p.List().DataAt(0), 101);
    QCOMPARE(p.List().DataAt(2), 103);
    QTRY_VERIFY_WITH_TIMEOUT(p.List().IsOnline(p.Tile(101)), kWait);
    QVERIFY(!p.List().IsOnline(p.Tile(102)));
    QTRY_VERIFY_WITH_TIMEOUT(!p.List().VersionText(p.Tile(101)).isEmpty(), kWait);
    QCOMPARE(p.Window().CurrentPageId(), kHomePageId);
    // Reached by cable and receiver at once, the tile shows the cable, which is used.
    const QList<QLabel*> states = p.List().findChildren<QLabel*>("tileStateLabel");
    QCOMPARE(states.size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(states[p.Tile(101)]->text(), p.Text(51), kWait);
    QCOMPARE(states[p.Tile(102)]->text(), p.Text(57));
    QVERIFY(p.program->Simulator() != nullptr);
}

void DesktopProgramTest::startsOnTheRealBackendWithoutAMouse() {
    Program p(std::nullopt);  // no catalogued mouse is plugged into this machine
    QVERIFY(p.program->Simulator() == nullptr);
    QCOMPARE(p.List().Count(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(p.Window().NoDeviceShown(), kWait);
    QVERIFY(p.Window().findChild<QWidget*>("emptyStateWidget")->isVisible());
    QCOMPARE(p.List().OnlineCount(), 0);
    const std::string source = p.program->Engine().HotPlugSource();
    QVERIFY(source == "udev" || source == "kernel" || source == "none");
}

void DesktopProgramTest::opensTheDeviceOnItsButtonPage() {
    Program p;
    QVERIFY(p.OpenMouse());
    QVERIFY(p.Window().TabBar()->isVisible());
    QCOMPARE(p.Window().CurrentPageId(), 2);
    QCOMPARE(p.Window().DeviceStateLabel()->text(), p.Text(51));  // by cable
    // The device information tab shows the version line of the cable's firmware.
    p.Window().TabBar()->setCurrentIndex(5);
    QCOMPARE(p.Window().PageStack()->currentWidget(), &p.program->DeviceInfoView());
    QTRY_VERIFY_WITH_TIMEOUT(
        p.program->DeviceInfoView().Caption(0)->text().startsWith(p.Text(551) + ": V"), kWait);
    // Home hides the bars again; settings and back return to the tab shown before.
    p.Window().findChild<QToolButton*>("settingsButton")->click();
    QVERIFY(p.Window().SettingsPageShowing());
    QVERIFY(!p.Window().TabBar()->isVisible());
    p.program->SettingsView().findChild<QToolButton*>("settingsReturnButton")->click();
    QCOMPARE(p.Window().CurrentPageId(), 7);
    p.Window().TabBar()->setCurrentIndex(0);
    QVERIFY(!p.Window().TabBar()->isVisible());
}

void DesktopProgramTest::refusesAnOfflineDevice() {
    Program p("receiver:mouse=off");
    QTest::qWait(0);
    SkinnedMessageBox::SetNextAnswer(kMessageBoxResultOk);
    p.program->Controller().OpenTile(p.Tile(102));
    const std::optional<SkinnedMessageBox::Content> shown = SkinnedMessageBox::LastShown();
    QVERIFY(shown);
    QCOMPARE(shown->title, p.Text(57));
    QCOMPARE(shown->message, p.Text(56));
    QCOMPARE(p.Window().CurrentPageId(), kHomePageId);
}

void DesktopProgramTest::deviceInfoAndSettingsActionsReachTheMouse() {
    Program p;
    QVERIFY(p.OpenMouse());
    DeviceInfoPageView& info = p.program->DeviceInfoView();

    // Restore defaults asks first; cancel sends nothing.
    QTRY_VERIFY_WITH_TIMEOUT(p.Bus().PendingInput(p.Cable()) == 0, kWait);
    QTest::qWait(200);
    p.Bus().ClearWritten();
    SkinnedMessageBox::SetNextAnswer(kMessageBoxResultCancel);
    info.RestoreButton()->click();
    QCOMPARE(SkinnedMessageBox::LastShown()->message, p.Text(571));
    QVERIFY(!p.program->Controller().SaveIndicatorWindow().isVisible());
    SkinnedMessageBox::SetNextAnswer(kMessageBoxResultOk);
    info.RestoreButton()->click();
    QVERIFY(p.program->Controller().SaveIndicatorWindow().isVisible());
    QCOMPARE(p.program->Controller().SaveIndicatorWindow().Text(), p.Text(630));
    QVERIFY(p.FrameWritten());

    // The response time edit is bounded, stored and sent when committed.
    p.Bus().ClearWritten();
    QLineEdit* response = info.ResponseTime();
    response->setFocus();
    response->selectAll();
    QTest::keyClicks(response, "35");
    QCOMPARE(response->text(), QString("20"));
    QMetaObject::invokeMethod(response, "editingFinished");
    QCOMPARE(StoredNumber(p.program->Pages(), "button_respondtime"), 20);
    QVERIFY(p.FrameWritten());

    // The settings page's close radios store exit_mode.
    SettingsPageView& settings = p.program->SettingsView();
    settings.CloseHides()->click();
    QCOMPARE(p.program->Registry().ReadInt("exit_mode"), 1);
    settings.CloseExits()->click();
    QCOMPARE(p.program->Registry().ReadInt("exit_mode"), 0);
}

void DesktopProgramTest::settingsStartupBoxesWriteTheAutostartEntry() {
    Program p;
    SettingsPageView& settings = p.program->SettingsView();
    QVERIFY(!settings.AutoStart()->isChecked());
    QVERIFY(!settings.StartMinimised()->isEnabled());
    const QDir autostart(QString::fromStdString(p.folder / "xdg/autostart"));

    settings.AutoStart()->click();
    QVERIFY(settings.StartMinimised()->isEnabled());
    QCOMPARE(autostart.entryList(QDir::Files).size(), 1);
    settings.StartMinimised()->click();
    QCOMPARE(p.program->Registry().ReadInt("autorun_minimize"), 1);

    // Unchecking also clears and disables start minimised, and removes the entry.
    settings.AutoStart()->click();
    QVERIFY(!settings.StartMinimised()->isEnabled());
    QVERIFY(!settings.StartMinimised()->isChecked());
    QCOMPARE(p.program->Registry().ReadInt("autorun_minimize"), 0);
    QCOMPARE(autostart.entryList(QDir::Files).size(), 0);
}

void DesktopProgramTest::switchesProfileThroughTheChooser() {
    Program p;
    QVERIFY(p.OpenMouse());
    const int before = CurrentProfile(p.program->Pages());
    ProfileChooserPopup* chooser = p.OpenChooser();
    QVERIFY(chooser != nullptr);
    QListWidget* list = chooser->List();
    QVERIFY(list->count() >= 2);
    int other = -1;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toInt() != before) {
            other = row;
        }
    }
    QVERIFY(other >= 0);
    const int wanted = list->item(other)->data(Qt::UserRole).toInt();
    const QString title = list->item(other)->text();
    p.Bus().ClearWritten();
    emit list->itemClicked(list->item(other));
    QCOMPARE(CurrentProfile(p.program->Pages()), wanted);
    QCOMPARE(p.Window().findChild<QPushButton*>("profileButton")->text(), title);
    QTRY_VERIFY_WITH_TIMEOUT(p.program->Controller().Chooser() == nullptr, kWait);
    QVERIFY(p.FrameWritten());  // task 5 wrote the profile
}

void DesktopProgramTest::renamingInTheChooserSwitchesWhenItCloses() {
    Program p;
    QVERIFY(p.OpenMouse());
    const int before = CurrentProfile(p.program->Pages());
    ProfileChooserPopup* chooser = p.OpenChooser();
    QVERIFY(chooser != nullptr);
    QListWidget* list = chooser->List();
    const int row = list->currentRow() == 0 ? 1 : 0;
    const int renamed = list->item(row)->data(Qt::UserRole).toInt();
    QVERIFY(renamed != before);
    list->item(row)->setText("Work");  // the edit of an entry
    QVERIFY(chooser->isVisible());     // stays open
    QCOMPARE(CurrentProfile(p.program->Pages()), before);
    QTRY_VERIFY(list->item(row)->text().contains("Work"));  // drawn again

    chooser->close();  // a click elsewhere: the renamed profile becomes current
    QCOMPARE(CurrentProfile(p.program->Pages()), renamed);
    QVERIFY(p.Window().findChild<QPushButton*>("profileButton")->text().contains("Work"));
}

void DesktopProgramTest::languageChoiceChangesEveryCaption() {
    Program p;
    QComboBox* languages = p.program->SettingsView().Languages();
    const int chinese = languages->findData(2052);
    QVERIFY(chinese >= 0);
    const QString englishHome = p.Window().TabBar()->tabText(0);
    emit languages->activated(chinese);
    QCOMPARE(p.program->Texts().Language(), 2052);
    QVERIFY(p.Window().TabBar()->tabText(0) != englishHome);
    QCOMPARE(p.Window().TabBar()->tabText(0), p.Text(71));
    QCOMPARE(p.program->DeviceInfoView().UpgradeButton(0)->text(), p.Text(578));
    QCOMPARE(p.tray.exitText, p.Text(12));
    QCOMPARE(p.program->Registry().ReadLanguage(), 2052);
}

void DesktopProgramTest::message2022SetsTextsAgain() {
    Program p;
    const QString english = p.Window().TabBar()->tabText(1);
    p.program->Texts().SetLanguage(2052);
    QCOMPARE(p.Window().TabBar()->tabText(1), english);  // not until asked
    p.program->Shell().HandleMessage(kMessageResetTexts, 0);
    QCOMPARE(p.Window().TabBar()->tabText(1), p.Text(72));
    QVERIFY(p.Window().TabBar()->tabText(1) != english);
    QVERIFY(p.exits.empty());
}

void DesktopProgramTest::trayExitEndsWithCodeZero() {
    Program p;
    QVERIFY(p.tray.shown);
    emit p.tray.exitChosen();
    QCOMPARE(p.exits, std::vector<int>{0});
    QVERIFY(!p.tray.shown);
}

void DesktopProgramTest::closeButtonFollowsTheExitMode() {
    struct Case {
        int exitMode;
        bool ends;
    };
    for (const Case c : {Case{1, false}, Case{0, true}, Case{7, true}}) {
        Program p;
        p.program->Registry().WriteString("exit_mode", std::to_string(c.exitMode));
        p.Window().findChild<QToolButton*>("closeButton")->click();
        QCOMPARE(p.exits.empty(), !c.ends);
        QVERIFY(!p.Window().isVisible() || c.ends);
        if (!c.ends) {
            QVERIFY(p.tray.shown);  // hidden into the tray, still running
        }
    }
}

void DesktopProgramTest::exitWaitsForAFirmwareUpgrade() {
    Program p;
    QVERIFY(p.OpenMouse());
    // A check found newer firmware; the user accepts the notice.
    p.program->Pages().device.session.Update([](DeviceState& s) {
        s.firmwareUpdateState = 1;
        s.newestFirmwareVersion = u"205";
    });
    SkinnedMessageBox::SetNextAnswer(kMessageBoxResultOk);
    p.program->Controller().PostVersionNotice(VersionNotice::Firmware);
    QCOMPARE(SkinnedMessageBox::LastShown()->title, p.Text(551));
    QVERIFY(SkinnedMessageBox::LastShown()->message.contains("V2.05"));
    QVERIFY(p.program->Shell().ExitBlocked());
    QVERIFY(p.program->Controller().UpgradeWindow() != nullptr);
    QCOMPARE(p.program->Controller().UpgradeWindow()->Note(), p.Text(596));
    emit p.tray.exitChosen();
    QVERIFY(p.exits.empty());  // waits for the upgrade task, and says so
    QVERIFY(p.program->Controller().UpgradeWindow()->Note().endsWith(p.Text(597)));
    // Without a firmware address the task ends at once; the worker closes the window
    // and the waiting exit is carried out.
    QTRY_COMPARE_WITH_TIMEOUT(p.exits, std::vector<int>{0}, kWait);
    QVERIFY(!p.program->Shell().ExitBlocked());
}

void DesktopProgramTest::applicationNoticeStartsTheDownload() {
    Program p;
    p.program->Pages().device.session.Update([](DeviceState& s) {
        s.appUpdateState = 1;
        s.newestAppVersion = u"2.0.1";
    });
    // Declined: nothing happens.
    SkinnedMessageBox::SetNextAnswer(kMessageBoxResultCancel);
    p.program->Controller().PostVersionNotice(VersionNotice::Application);
    QCOMPARE(SkinnedMessageBox::LastShown()->title, p.Text(581));
    QCOMPARE(SkinnedMessageBox::LastShown()->message, p.Text(582) + ":V2.0.1, " + p.Text(583));
    QVERIFY(p.program->Controller().DownloadWindow() == nullptr);
    // Accepted: the download window shows until the download ends; without an update
    // server it fails at once and the window closes, the program going on.
    SkinnedMessageBox::SetNextAnswer(kMessageBoxResultOk);
    p.program->Controller().PostVersionNotice(VersionNotice::Application);
    QVERIFY(p.program->Controller().DownloadWindow() != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!p.program->Controller().DownloadWindow()->isVisible(), kWait);
    QVERIFY(p.exits.empty());
}

void DesktopProgramTest::simulatorMenuPullsAndPlugsTheCable() {
    Program p("cable");
    QTRY_VERIFY_WITH_TIMEOUT(p.List().IsOnline(p.Tile(101)), kWait);
    SimulatorMenu& menu = *p.program->Simulator();
    QCOMPARE(menu.Apply("pull cable"), std::string());
    QTRY_VERIFY_WITH_TIMEOUT(!p.List().IsOnline(p.Tile(101)), kWait);
    // No device at all: the no-device text in place of the list.
    QTRY_VERIFY_WITH_TIMEOUT(p.Window().NoDeviceShown(), kWait);
    QVERIFY(p.Window().findChild<QWidget*>("emptyStateWidget")->isVisible());
    QVERIFY(!p.List().isVisible());
    QVERIFY(!menu.Apply("pull cable").empty());  // nothing left to pull
    QCOMPARE(menu.Apply("plug cable"), std::string());
    QTRY_VERIFY_WITH_TIMEOUT(p.List().IsOnline(p.Tile(101)), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(p.List().isVisible(), kWait);
}

void DesktopProgramTest::mouseDpiButtonShowsTheNotice() {
    Program p;
    QVERIFY(p.OpenMouse());
    DpiNotice& notice = p.program->Controller().DpiNoticeWindow();
    QVERIFY(!notice.isVisible());
    QCOMPARE(p.program->Simulator()->Apply("dpi"), std::string());
    QTRY_VERIFY_WITH_TIMEOUT(notice.isVisible(), kWait);
    QVERIFY(notice.Value() > 0);
}

void DesktopProgramTest::transientWindowsCloseWhenTheMouseGoes() {
    Program p("receiver");
    QVERIFY(p.OpenMouse());
    p.program->Controller().ProfileButton();
    QVERIFY(p.program->Controller().Chooser() != nullptr);
    QCOMPARE(p.program->Simulator()->Apply("mouse off"), std::string());
    QTRY_VERIFY_WITH_TIMEOUT(p.program->Controller().Chooser() == nullptr, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!p.List().IsOnline(p.Tile(101)), kWait);
    // Offline, the profile button refuses with its message box.
    SkinnedMessageBox::SetNextAnswer(kMessageBoxResultOk);
    p.program->Controller().ProfileButton();
    QCOMPARE(SkinnedMessageBox::LastShown()->message, p.Text(57));
    QVERIFY(p.program->Controller().Chooser() == nullptr);
}

void DesktopProgramTest::dpiLevelTypedOnItsTabReachesTheMouse() {
    Program p("cable");
    QVERIFY(p.OpenMouse());
    p.Window().TabBar()->setCurrentIndex(2);
    QCOMPARE(p.Window().CurrentPageId(), 3);
    auto* levels = p.Window().findChild<DpiLevelControl*>("dpiLevelControl");
    QVERIFY(levels != nullptr && levels->isVisible());
    auto* box = levels->findChild<QWidget*>("dpiLevel1Widget");
    QVERIFY(box != nullptr);
    auto* edit = box->findChild<QLineEdit*>("dpiLevelLineEdit");
    QVERIFY(edit != nullptr);
    p.Bus().ClearWritten();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "1234");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), QString("1200"));  // the sensor's step of 50

    // The DPI levels frame (command 0x03, after report ID 0) reaches the mouse.
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const sim::WrittenReport& report : p.Bus().Written(p.Cable())) {
                if (report.bytes.size() > 2 && report.bytes[0] == 0 && report.bytes[1] == 0x03)
                    return true;
            }
            return false;
        },
        kWait));
    QTRY_COMPARE_WITH_TIMEOUT(StoredNumber(p.program->Pages(), "dpi_group1_value"), 1200, kWait);
}

void DesktopProgramTest::recordingHoldsTheTabsAndStopsWhenTheMouseGoes() {
    Program p("receiver");
    QVERIFY(p.OpenMouse());
    p.Window().TabBar()->setCurrentIndex(3);
    QCOMPARE(p.Window().CurrentPageId(), 4);
    QTest::mouseClick(p.Window().findChild<QPushButton*>("newMacroButton"), Qt::LeftButton);
    auto* record = p.Window().findChild<QPushButton*>("recordButton");
    QVERIFY(record != nullptr);
    const QString idle = record->text();
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(record->text() != idle);
    QVERIFY(!p.Window().TabBar()->isEnabled());
    QVERIFY(!p.Window().ProfileButton()->isEnabled());

    // The mouse going away ends the recording and gives the tabs back.
    QCOMPARE(p.program->Simulator()->Apply("mouse off"), std::string());
    QTRY_COMPARE_WITH_TIMEOUT(record->text(), idle, kWait);
    QVERIFY(p.Window().TabBar()->isEnabled());
    QVERIFY(p.Window().ProfileButton()->isEnabled());
}

void DesktopProgramTest::keyWindowHandsBackTheKeyPressed() {
    Program p("cable");
    KeyWindow window(p.program->Texts(), &p.Window());
    window.show();
    KeyCaptureEdit* field = window.CaptureField();
    // The capture runs while the field has the focus; the offscreen platform need not
    // activate a second window, so the field is told it has the focus directly.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(field, &focusIn);
    QTest::keyClick(field, Qt::Key_F5);
    QCOMPARE(field->text(), QString("F5"));
    QTest::keyClick(field, Qt::Key_B);
    QCOMPARE(field->text(), QString("B"));
    QVERIFY(window.Chosen().has_value());
    QCOMPARE(window.Chosen()->code, 0x42);  // VK_B: the press, not its release
    QCOMPARE(window.Chosen()->direction, 0);
    QTest::mouseClick(window.findChild<QPushButton*>("keyWindowOkPushButton"), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void DesktopProgramTest::logoOpensTheAboutWindowWithTheCableRelease() {
    Program p;
    SimulatorMenu& menu = *p.program->Simulator();
    // The cable comes back with a release number of its own, so the line can only be
    // the cable's (the receiver's is 0x100) and shows its letters in lower case.
    p.program->Engine().Simulated().cableIdentity->release_number = 0x2a7;
    QTRY_VERIFY_WITH_TIMEOUT(p.List().IsOnline(p.Tile(101)), kWait);
    QCOMPARE(menu.Apply("pull cable"), std::string());
    QCOMPARE(menu.Apply("plug cable"), std::string());
    QTRY_VERIFY_WITH_TIMEOUT(p.List().VersionText(p.Tile(101)).endsWith("2A7"), kWait);

    const auto clickLogo = [&] {
        QTest::mouseClick(p.Window().findChild<QLabel*>("logoLabel"), Qt::LeftButton);
        return p.program->Controller().AboutWindow();
    };
    QPointer<AboutDlg> about = clickLogo();
    QVERIFY(about != nullptr);
    QVERIFY(about->isVisible());
    QVERIFY(about->isModal());
    QCOMPARE(about->size(), QSize(kAboutWidth, kAboutHeight));
    QCOMPARE(about->VersionLine(), p.Text(16) + ": v2.a7");
    QCOMPARE(about->LinkButton()->text(), p.Text(2));
    QCOMPARE(about->CloseButton()->toolTip(), p.Text(5));
    QCOMPARE(clickLogo(), about.data());  // a second click brings the same window forward
    QTest::mouseClick(about->CloseButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(about == nullptr, kWait);
    QVERIFY(p.Window().isVisible());
    QVERIFY(p.exits.empty());

    // Reached only through the receiver, the line has no version rather than another's.
    QCOMPARE(menu.Apply("pull cable"), std::string());
    QTRY_VERIFY_WITH_TIMEOUT(p.List().VersionText(p.Tile(101)).endsWith("100"), kWait);
    about = clickLogo();
    QVERIFY(about != nullptr);
    QCOMPARE(about->VersionLine(), p.Text(16));
    QTest::keyClick(about, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(about == nullptr, kWait);
}

QTEST_MAIN(DesktopProgramTest)
#include "DesktopProgramTest.moc"
