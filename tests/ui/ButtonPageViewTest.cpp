// The button page view: selecting a button from the list or the picture, assigning a
// keyboard combination through the key capture, the fire edits bounded as typed, and
// the primary button refused.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "PageViewFixture.h"
#include "ui/ButtonPageView.h"
#include "ui/KeyCaptureEdit.h"
#include "ui/MousePictureView.h"

using namespace quillora;
using namespace quillora::testing;
using namespace quillora::ui;

namespace {

// Used both as the key value stored in the list items and as the button index into the mouse's
// table of three bytes per button.
constexpr int kBack = 3;  // the Halcyon Pro's "Back" button

}  // namespace

// Each slot runs between init and cleanup, so every test starts from a fresh world and page.
class ButtonPageViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void listAndPictureSelectTheSameButton();
    void keyboardCombinationIsCapturedStoredAndSent();
    void fireEditsAreBoundedAsTyped();
    void primaryButtonIsRefused();
    void resetAllAsksThenRestoresTheDefaults();

  private:
    QTreeWidgetItem* KeyItem(int keyValue) const;
    void ClickKey(int keyValue);
    template <typename T>
    T* Child(const char* name) const {
        return page->findChild<T*>(QLatin1String(name));
    }

    std::unique_ptr<PageViewWorld> world;
    std::unique_ptr<ButtonPageView> page;
};

// The page is shown and exposed before Refresh, so item rectangles and hotspot points are valid
// for clicks. Clearing `applied` drops the effects recorded during set-up.
void ButtonPageViewTest::init() {
    world = std::make_unique<PageViewWorld>();
    QVERIFY(world->Ready());
    page = std::make_unique<ButtonPageView>(world->pages, world->sink, world->texts, world->skin);
    page->resize(1300, 640);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->Refresh();
    world->sink.applied.clear();
}

// The page goes first because it was built on references into the world.
void ButtonPageViewTest::cleanup() {
    page.reset();
    world.reset();
}

// Matches on the key value kept under Qt::UserRole in column 0, not on row position; returns null
// when no row has it.
QTreeWidgetItem* ButtonPageViewTest::KeyItem(int keyValue) const {
    auto* list = Child<QTreeWidget>("buttonKeyList");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == keyValue)
            return list->topLevelItem(i);
    }
    return nullptr;
}

// QVERIFY and QCOMPARE return from this helper only, so a failure here is recorded but the calling
// test carries on.
void ButtonPageViewTest::ClickKey(int keyValue) {
    auto* list = Child<QTreeWidget>("buttonKeyList");
    QTreeWidgetItem* item = KeyItem(keyValue);
    QVERIFY(item != nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCOMPARE(page->Controller().CurrentKey(), keyValue);
}

void ButtonPageViewTest::listAndPictureSelectTheSameButton() {
    auto* picture = Child<MousePictureView>("mousePictureView");
    // The picture has one hotspot per listed key, and both views start on key 0.
    QCOMPARE(picture->HotspotCount(), int(page->Controller().KeyList().size()));
    QCOMPARE(picture->Selected(), 0);
    QVERIFY(KeyItem(0)->isSelected());

    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->HotspotPoint(kBack));
    QCOMPARE(page->Controller().CurrentKey(), kBack);
    QVERIFY(KeyItem(kBack)->isSelected());
    QVERIFY(!KeyItem(0)->isSelected());
    QCOMPARE(Child<QLabel>("functionPanelTitle")->text(), KeyItem(kBack)->text(0));

    // The selection syncs the other way too: a list click moves the picture's selection.
    ClickKey(1);
    QCOMPARE(picture->Selected(), 1);
}

void ButtonPageViewTest::keyboardCombinationIsCapturedStoredAndSent() {
    ClickKey(kBack);
    QTest::mouseClick(Child<QPushButton>("functionRowToggle2"), Qt::LeftButton);
    QVERIFY(Child<QFrame>("keyboardPanel")->isVisible());
    QTest::mouseClick(Child<QPushButton>("modifierToggleCtrl"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>("modifierToggleShift"), Qt::LeftButton);

    auto* capture = Child<KeyCaptureEdit>("keyCaptureEdit");
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    capture->setFocus();
    QTRY_VERIFY(capture->hasFocus());
    // A modifier alone is not captured; the key pressed with it is.
    QTest::keyClick(capture, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(capture->text(), QString());
    // Only the key is captured as "B"; the modifiers stored come from the toggles, combined as
    // kToggleCtrl | kToggleShift.
    QTest::keyClick(capture, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(capture->text(), QStringLiteral("B"));

    QTest::mouseClick(Child<QPushButton>("keyboardOkButton"), Qt::LeftButton);
    KeyRecord record;
    QVERIFY(world->store.GetKey(world->Profile(), kBack, record));
    QCOMPARE(record.macro_type, int(kCategoryKeyboard));
    QCOMPARE(record.macro_value, 0x05);  // the HID usage of B
    QCOMPARE(record.macro_value2, kToggleCtrl | kToggleShift);
    QCOMPARE(QString::fromStdU16String(record.macro_desc), QStringLiteral("Shift+ Ctrl + B"));
    QCOMPARE(KeyItem(kBack)->text(1), QStringLiteral("Shift+ Ctrl + B"));
    QVERIFY(!Child<QFrame>("keyboardPanel")->isVisible());

    const PageEffects effects = world->sink.Last();
    QCOMPARE(effects.queuedTasks, std::vector<int>{kTaskWriteButtonAssignments});
    QVERIFY(effects.saveIndicator);
    // Drain runs the queued write against the simulated mouse, so its button table shows the entry
    // at bytes 3*3 to 3*3+2, the last byte being the same usage 0x05.
    QVERIFY(world->Drain());
    const sim::MouseSettings mouse = world->Mouse();
    QCOMPARE(mouse.button_table[3 * kBack], 0x70);
    QCOMPARE(mouse.button_table[3 * kBack + 1], 0x03);
    QCOMPARE(mouse.button_table[3 * kBack + 2], 0x05);
}

void ButtonPageViewTest::fireEditsAreBoundedAsTyped() {
    ClickKey(kBack);
    QTest::mouseClick(Child<QPushButton>("functionRowToggle7"), Qt::LeftButton);
    auto* first = Child<QLineEdit>("fireFirstEdit");
    auto* second = Child<QLineEdit>("fireSecondEdit");
    QCOMPARE(first->text(), QStringLiteral("5"));
    QCOMPARE(second->text(), QStringLiteral("1"));
    // The lower bound applies when the edit is committed, so two-digit values below
    // 50 can be typed.
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("3"));
    QTest::keyClick(first, Qt::Key_Return);
    // The 3 is refused when committed, and the edit returns to its earlier 5.
    QCOMPARE(first->text(), QStringLiteral("5"));
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("40"));
    QCOMPARE(first->text(), QStringLiteral("40"));
    second->clear();
    QTest::keyClicks(second, QStringLiteral("300"));
    // The upper bound applies while typing: "300" is cut to 255.
    QCOMPARE(second->text(), QStringLiteral("255"));

    // OK stores whatever the edits hold: 40, typed but never committed with Return, and 255.
    QTest::mouseClick(Child<QPushButton>("fireOkButton"), Qt::LeftButton);
    KeyRecord record;
    QVERIFY(world->store.GetKey(world->Profile(), kBack, record));
    QCOMPARE(record.macro_type, int(kCategoryFire));
    QCOMPARE(record.macro_value, 40);
    QCOMPARE(record.macro_value2, 255);
}

void ButtonPageViewTest::primaryButtonIsRefused() {
    // Key 0 is the primary button and is selected after init.
    QCOMPARE(page->Controller().CurrentKey(), 0);
    auto* mouseRow = Child<QComboBox>("functionRowCombo1");
    const int shown = mouseRow->currentIndex();
    mouseRow->setFocus();
    QTest::keyClick(mouseRow, Qt::Key_Down);

    // The change is refused with the guard message: no task is queued, no record is written, and
    // the combo keeps its shown index.
    const PageEffects effects = world->sink.Last();
    QVERIFY(effects.refused);
    QCOMPARE(effects.messages, (std::vector<PageMessage>{{kTextGuardTitle, kTextGuardMessage}}));
    QVERIFY(effects.queuedTasks.empty());
    KeyRecord record;
    QVERIFY(!world->store.GetKey(world->Profile(), 0, record));
    QCOMPARE(mouseRow->currentIndex(), shown);

    // The toggles are guarded the same way: no sub-panel opens.
    QTest::mouseClick(Child<QPushButton>("functionRowToggle2"), Qt::LeftButton);
    QVERIFY(world->sink.Last().refused);
    QVERIFY(!Child<QFrame>("keyboardPanel")->isVisible());
}

void ButtonPageViewTest::resetAllAsksThenRestoresTheDefaults() {
    ClickKey(kBack);
    QTest::mouseClick(Child<QPushButton>("functionRowToggle9"), Qt::LeftButton);  // disable
    const QString disabled = KeyItem(kBack)->text(1);
    QVERIFY(disabled != QStringLiteral("Back"));

    // Cancelled: nothing changes.
    QTest::mouseClick(Child<QPushButton>("resetAllButton"), Qt::LeftButton);
    QCOMPARE(world->dialogs.Questions().size(), std::size_t(1));
    QCOMPARE(KeyItem(kBack)->text(1), disabled);
    KeyRecord record;
    QVERIFY(world->store.GetKey(world->Profile(), kBack, record));

    // Confirmed: the record is removed, the default label returns, key 0 is selected again and one
    // write task is queued.
    world->dialogs.AnswerNext(true);
    QTest::mouseClick(Child<QPushButton>("resetAllButton"), Qt::LeftButton);
    QVERIFY(!world->store.GetKey(world->Profile(), kBack, record));
    QCOMPARE(KeyItem(kBack)->text(1), QStringLiteral("Back"));
    QCOMPARE(page->Controller().CurrentKey(), 0);
    QVERIFY(KeyItem(0)->isSelected());
    QCOMPARE(world->sink.Last().queuedTasks, std::vector<int>{kTaskWriteButtonAssignments});
}

// Runs every slot through QTest::qExec and returns its result, which is nonzero when any slot
// failed.
int RunButtonPageViewTest(int argc, char** argv) {
    ButtonPageViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ButtonPageViewTest.moc"
