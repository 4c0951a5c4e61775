// The worker's calls reach the window on the window thread, in the order made, with
// their arguments copied; a call made after the window's context is gone is dropped.

#include <QThread>
#include <QtTest>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/QtMainView.h"

using namespace quillora;
using namespace quillora::ui;

namespace {

// Records each call with the thread it ran on.
class RecordingView final : public MainView {
  public:
    // Each received call, formatted as its name and arguments, so order and values compare as
    // plain strings.
    std::vector<std::string> calls;
    // Set if any call runs on a thread other than the application's;
    // callsFromTheWorkerArriveOnTheWindowThreadInOrder checks it stays false.
    bool offWindowThread = false;

    void SetAllTilesOffline() override { Record("offline"); }
    // Every override records through Record, so each one both logs its call and checks its thread.
    void SetTileState(int type, int kind, int online) override {
        Record("tile " + N(type) + " " + N(kind) + " " + N(online));
    }
    void SetTileVersion(int type, const std::u16string& v) override {
        Record("version " + N(type) + " " + U(v));
    }
    void SetTileBattery(int type, int a, int b) override {
        Record("tile battery " + N(type) + " " + N(a) + " " + N(b));
    }
    void SelectTile(int type) override { Record("select " + N(type)); }
    void ShowLayout(DeviceLayout layout) override { Record("layout " + N(int(layout))); }
    void SetPanelText(int text) override { Record("panel " + N(text)); }
    void SetBattery(int a, int b) override { Record("battery " + N(a) + " " + N(b)); }
    void LeaveSettingsPage() override { Record("leave settings"); }
    void CloseTransientWindows() override { Record("close transient"); }
    void DescriptionLoaded() override { Record("description"); }
    void RefreshPages(unsigned pages) override { Record("refresh " + N(int(pages))); }
    void ConfigureDpiSlider(int positions, int step, const std::u16string& lo,
                            const std::u16string& hi) override {
        Record("slider " + N(positions) + " " + N(step) + " " + U(lo) + " " + U(hi));
    }
    void ShowDpiLevelCount(int count) override { Record("levels " + N(count)); }
    void SelectDpiLevel(int level, int position) override {
        Record("level " + N(level) + " " + N(position));
    }
    void ShowDpiNotice(int dpi) override { Record("notice " + N(dpi)); }
    void SetAppUpdateStatus(const std::u16string& label, bool on) override {
        Record("app " + U(label) + " " + N(on));
    }
    void SetFirmwareUpdateStatus(const std::u16string& label, bool on) override {
        Record("firmware " + U(label) + " " + N(on));
    }
    void PostVersionNotice(VersionNotice kind) override {
        Record("version notice " + N(int(kind)));
    }
    void PostDownloadProgress(int percent) override { Record("download " + N(percent)); }
    void ShowUpgradeProgress(int percent, int text) override {
        Record("upgrade " + N(percent) + " " + N(text));
    }
    void CloseUpgradeProgress() override { Record("upgrade closed"); }
    void EndProgram(int code) override { Record("end " + N(code)); }

  private:
    static std::string N(int n) { return std::to_string(n); }
    // Converts through QString so the UTF-16 text becomes a std::string that compares with the
    // expected literals.
    static std::string U(const std::u16string& s) {
        return QString::fromStdU16String(s).toStdString();
    }
    // qApp->thread() is the thread that created the application, the one the events are processed
    // on here.
    void Record(std::string call) {
        if (QThread::currentThread() != qApp->thread()) {
            offWindowThread = true;
        }
        calls.push_back(std::move(call));
    }
};

}  // namespace

// The QtMainView is built over a context QObject and the recording target; the tests expect calls
// made through it to be deferred until the window thread processes events.
class QtMainViewTest : public QObject {
    Q_OBJECT

  private slots:
    void callsFromTheWorkerArriveOnTheWindowThreadInOrder();
    void argumentsAreCopiedWhenTheCallIsMade();
    void callsAfterTheContextIsGoneAreDropped();
};

void QtMainViewTest::callsFromTheWorkerArriveOnTheWindowThreadInOrder() {
    QObject context;
    RecordingView target;
    QtMainView view(context, target);
    // The worker thread calls every forwarding method once, in a fixed order.
    std::thread worker([&] {
        view.SetAllTilesOffline();
        view.SetTileState(101, 1, 1);
        view.SetTileVersion(101, u"105");
        view.SetTileBattery(101, 80, 0);
        view.SelectTile(101);
        view.ShowLayout(DeviceLayout::DevicePages);
        view.SetPanelText(52);
        view.SetBattery(0, 80);
        view.LeaveSettingsPage();
        view.CloseTransientWindows();
        view.DescriptionLoaded();
        view.RefreshPages(kRefreshDpi | kRefreshButtons);
        view.ConfigureDpiSlider(520, 1, u"50", u"26000");
        view.ShowDpiLevelCount(5);
        view.SelectDpiLevel(2, 31);
        view.ShowDpiNotice(1600);
        view.SetAppUpdateStatus(u"new", true);
        view.SetFirmwareUpdateStatus(u"latest", false);
        view.PostVersionNotice(VersionNotice::Firmware);
        view.PostDownloadProgress(40);
        view.ShowUpgradeProgress(10, 591);
        view.CloseUpgradeProgress();
        view.EndProgram(0);
    });
    worker.join();
    // Right after join nothing has been recorded, because delivery waits for the window thread's
    // event loop.
    QVERIFY(target.calls.empty());  // nothing runs on the worker
    // QTRY_COMPARE keeps processing events until all 23 calls arrive or its timeout passes.
    QTRY_COMPARE(target.calls.size(), size_t(23));
    QVERIFY(!target.offWindowThread);
    // The expected list also fixes the enum and flag values: DevicePages records as 3, Firmware as
    // 2, and kRefreshDpi | kRefreshButtons as 10.
    const std::vector<std::string> expected = {"offline",
                                               "tile 101 1 1",
                                               "version 101 105",
                                               "tile battery 101 80 0",
                                               "select 101",
                                               "layout 3",
                                               "panel 52",
                                               "battery 0 80",
                                               "leave settings",
                                               "close transient",
                                               "description",
                                               "refresh 10",
                                               "slider 520 1 50 26000",
                                               "levels 5",
                                               "level 2 31",
                                               "notice 1600",
                                               "app new 1",
                                               "firmware latest 0",
                                               "version notice 2",
                                               "download 40",
                                               "upgrade 10 591",
                                               "upgrade closed",
                                               "end 0"};
    QCOMPARE(target.calls, expected);
}

void QtMainViewTest::argumentsAreCopiedWhenTheCallIsMade() {
    QObject context;
    RecordingView target;
    QtMainView view(context, target);
    {
        std::u16string label = u"first";
        view.SetAppUpdateStatus(label, true);
        // The label changes before the queued call runs, so recording "first" shows the string was
        // copied when the call was made.
        label = u"changed";  // the worker's own string goes on living its life
    }
    QTRY_COMPARE(target.calls, std::vector<std::string>{"app first 1"});
}

void QtMainViewTest::callsAfterTheContextIsGoneAreDropped() {
    RecordingView target;
    // The target is declared first so it outlives the context and the view.
    auto context = std::make_unique<QObject>();
    QtMainView view(*context, target);
    view.SetPanelText(50);
    context.reset();  // the window went with the call still queued
    // Processing events after the context is destroyed would run any queued call that remained; an
    // empty record shows it was dropped.
    QCoreApplication::processEvents();
    QVERIFY(target.calls.empty());
}

// Unlike the page-view tests, this file has its own main: QTEST_MAIN creates the application and
// runs the slots.
QTEST_MAIN(QtMainViewTest)
#include "QtMainViewTest.moc"
