// The DPI page view: a typed level value rounded, stored and sent; the level count; the
// report rate offered by the mouse's capability; the worker's display calls.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "PageViewFixture.h"
#include "pages/PaletteModel.h"
#include "protocol/Sensor.h"
#include "ui/DpiLevelControl.h"
#include "ui/DpiPageView.h"
#include "ui/DpiSlider.h"
#include "ui/ReportRateControl.h"

using namespace quillora;
using namespace quillora::testing;
using namespace quillora::ui;

namespace {

constexpr int kSensor = 25;  // the simulated mouse's sensor

}  // namespace

// Qt runs init before and cleanup after every slot, so each test starts from a fresh simulated
// world and a page refreshed from it, and settings changed in one test do not reach the next.
class DpiPageViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void typedLevelValueIsRoundedStoredAndSent();
    void fewerLevelsMoveTheActiveLevel();
    void leavingAnUnchangedLevelEditWritesNothing();
    void reportRateChoiceIsStoredAndSent();
    void levelColourComesFromThePalette();
    void workerDisplayCallsReachTheControls();

  private:
    QLineEdit* LevelEdit(int level) const;
    template <typename T>
    T* Child(const char* name) const {
        return page->findChild<T*>(QLatin1String(name));
    }

    std::unique_ptr<PageViewWorld> world;
    std::unique_ptr<ui::DpiPageView> page;
};

void DpiPageViewTest::init() {
    world = std::make_unique<PageViewWorld>();
    QVERIFY(world->Ready());
    page = std::make_unique<ui::DpiPageView>(world->pages, world->sink, world->texts, world->skin);
    page->resize(1300, 640);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // Refresh fills the controls from the stored settings; clearing the sink afterwards leaves
    // only the effects caused by the test itself, which the empty() checks rely on.
    page->Refresh();
    world->sink.applied.clear();
}

void DpiPageViewTest::cleanup() {
    // The page is destroyed before the world whose pages, sink, texts and skin it was built from.
    page.reset();
    world.reset();
}

// Finds a level's edit through its numbered box; null when no box has that number, as for a level
// beyond the current count.
QLineEdit* DpiPageViewTest::LevelEdit(int level) const {
    auto* levels = Child<DpiLevelControl>("dpiLevelControl");
    QWidget* box = levels->findChild<QWidget*>(QStringLiteral("dpiLevel%1Widget").arg(level));
    return box ? box->findChild<QLineEdit*>(QStringLiteral("dpiLevelLineEdit")) : nullptr;
}

void DpiPageViewTest::typedLevelValueIsRoundedStoredAndSent() {
    auto* levels = Child<DpiLevelControl>("dpiLevelControl");
    QCOMPARE(levels->Count(), world->IntSetting("dpi_count"));
    QCOMPARE(levels->Selected(), world->IntSetting("dpi_index"));
    QLineEdit* edit = LevelEdit(2);
    QVERIFY(edit != nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12345"));
    // Return commits the edit: it then shows 12345 brought to 12300, the slider follows the same
    // value and the typed level becomes the selected one.
    QTest::keyClick(edit, Qt::Key_Return);

    QCOMPARE(edit->text(), QStringLiteral("12300"));
    QCOMPARE(levels->Selected(), 2);
    QCOMPARE(world->IntSetting("dpi_group2_value"), 12300);
    QCOMPARE(world->IntSetting("dpi_index"), 2);
    QCOMPARE(Child<DpiSlider>("dpiSlider")->Position(), DpiToSliderPosition(kSensor, 12300));
    const PageEffects effects = world->sink.Last();
    // The last effects queue the level write twice and ask for the DPI notice with the new value.
    QCOMPARE(effects.queuedTasks, (std::vector<int>{kTaskWriteDpiLevels, kTaskWriteDpiLevels}));
    QCOMPARE(effects.dpiNotice, std::optional<int>(12300));

    // Drain lets the queued tasks run against the simulated mouse, whose settings are then read
    // back.
    QVERIFY(world->Drain());
    const sim::MouseSettings mouse = world->Mouse();
    // Level 2's device code sits low byte first at bytes 8 and 9, and the selected level is in the
    // high four bits of dpi_selection.
    QCOMPARE(mouse.dpi_levels[8] + 256 * mouse.dpi_levels[9], DpiToDeviceCode(kSensor, 12300));
    QCOMPARE(int(mouse.dpi_selection) >> 4, 2);
}

void DpiPageViewTest::fewerLevelsMoveTheActiveLevel() {
    // Selects level 3 first, so that shrinking to three levels (0 to 2) leaves it out of range;
    // the page then moves the selection to 2, the last level kept.
    QTest::mouseClick(Child<DpiLevelControl>("dpiLevelControl")
                          ->findChild<QWidget*>(QStringLiteral("dpiLevel3Widget"))
                          ->findChild<QPushButton*>(QStringLiteral("dpiLevelSelectButton")),
                      Qt::LeftButton);
    QCOMPARE(world->IntSetting("dpi_index"), 3);

    auto* count = Child<QComboBox>("dpiCountCombo");
    count->setFocus();
    count->setCurrentIndex(2);  // three levels
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand, as a user's
    // choice would raise it.
    emit count->activated(2);
    QCOMPARE(world->IntSetting("dpi_count"), 3);
    QCOMPARE(world->IntSetting("dpi_index"), 2);
    auto* levels = Child<DpiLevelControl>("dpiLevelControl");
    QCOMPARE(levels->Count(), 3);
    QCOMPARE(levels->Selected(), 2);
    QCOMPARE(world->sink.Last().queuedTasks, std::vector<int>{kTaskWriteDpiLevels});
}

void DpiPageViewTest::leavingAnUnchangedLevelEditWritesNothing() {
    // Focus moves only within an active window, so the test waits for activation before moving it.
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    QLineEdit* edit = LevelEdit(0);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    LevelEdit(3)->setFocus();  // the first edit commits as it loses the focus
    QTRY_VERIFY(LevelEdit(3)->hasFocus());
    // Moving the focus from level 0 to level 3 commits the first edit without a change: no effects
    // are applied and the selection stays at level 1.
    QVERIFY(world->sink.applied.empty());
    QCOMPARE(world->IntSetting("dpi_index"), 1);
}

void DpiPageViewTest::reportRateChoiceIsStoredAndSent() {
    auto* rate = page->findChild<ReportRateControl*>();
    QVERIFY(rate != nullptr);
    const int capability = world->session.Snapshot().reportRateCapability;
    // The combo offers exactly the items ReportRateItems gives for the session's capability.
    QCOMPARE(rate->count(), int(ReportRateItems(capability).size()));
    const int index = rate->findData(2);  // 500 Hz
    QVERIFY(index >= 0);
    rate->setCurrentIndex(index);
    emit rate->activated(index);
    // One choice is stored under both the wired and the wireless key, and after draining the mouse
    // reports the same value.
    QCOMPARE(world->IntSetting("report_rate"), 2);
    QCOMPARE(world->IntSetting("report_rate_wireless"), 2);
    QVERIFY(world->Drain());
    QCOMPARE(int(world->Mouse().report_rate), 2);
}

void DpiPageViewTest::levelColourComesFromThePalette() {
    auto* swatch = Child<DpiLevelControl>("dpiLevelControl")
                       ->findChild<QWidget*>(QStringLiteral("dpiLevel0Widget"))
                       ->findChild<QAbstractButton*>(QStringLiteral("dpiLevelColourButton"));
    QVERIFY(swatch != nullptr);
    // Closed without a colour: nothing changes.
    const int before = world->IntSetting("dpi_group0_rgb");
    // With no colour primed, the fake dialog closes without one, so the setting stays and no task
    // is queued.
    QTest::mouseClick(swatch, Qt::LeftButton);
    QCOMPARE(world->IntSetting("dpi_group0_rgb"), before);
    QVERIFY(world->sink.Last().queuedTasks.empty());

    // Primes the fake dialog; the next click stores the colour as the int MakeColour gives, shows
    // it on the level and queues only the colour write.
    world->dialogs.ChooseNextColour(MakeColour(0, 128, 255));
    QTest::mouseClick(swatch, Qt::LeftButton);
    QCOMPARE(world->IntSetting("dpi_group0_rgb"), int(MakeColour(0, 128, 255)));
    QCOMPARE(Child<DpiLevelControl>("dpiLevelControl")->LevelAt(0)->colour, QColor(0, 128, 255));
    QCOMPARE(world->sink.Last().queuedTasks, std::vector<int>{kTaskWriteDpiColors});
}

void DpiPageViewTest::workerDisplayCallsReachTheControls() {
    auto* slider = Child<DpiSlider>("dpiSlider");
    // These are the calls the worker makes to show device state; they set the controls directly.
    page->ConfigureDpiSlider(300, 2, u"100", u"30000");
    QCOMPARE(slider->PositionCount(), 300);
    QCOMPARE(slider->StepMode(), 2);
    QCOMPARE(slider->MaximumCaption(), QStringLiteral("30000"));
    page->ShowDpiLevelCount(2);
    auto* levels = Child<DpiLevelControl>("dpiLevelControl");
    QCOMPARE(levels->Count(), 2);
    QCOMPARE(Child<QComboBox>("dpiCountCombo")->currentData().toInt(), 2);
    page->SelectDpiLevel(0, 17);
    QCOMPARE(levels->Selected(), 0);
    QCOMPARE(slider->Position(), 17);
    // A count the page does not offer is ignored, and none of these display calls feed effects
    // back to the sink.
    page->ShowDpiLevelCount(9);  // not a count the page shows
    QCOMPARE(levels->Count(), 2);
    QVERIFY(world->sink.applied.empty());
}

// Entry point for a shared test runner: runs these slots with the given arguments and returns
// qExec's result, zero when every test passed.
int RunDpiPageViewTest(int argc, char** argv) {
    DpiPageViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DpiPageViewTest.moc"
