// The lighting page view: a mode chosen in the list becomes active and reaches the
// mouse with the controls it uses; a brightness release and a colour edit are stored.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "PageViewFixture.h"
#include "pages/LightingPage.h"
#include "ui/ColourButton.h"
#include "ui/LightSlider.h"
#include "ui/LightingPageView.h"

using namespace quillora;
using namespace quillora::testing;
using namespace quillora::ui;

// Each test slot gets a new world and view from init and loses both in cleanup, so stored
// lighting, queued tasks and sink records never carry from one test into the next.
class LightingPageViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void chosenModeBecomesActiveAndReachesTheMouse();
    void brightnessIsStoredOnRelease();
    void channelEditIsBoundedAndApplied();

  private:
    void ChooseMode(int mode);
    LightRecord Stored(int mode);
    template <typename T>
    T* Child(const char* name) const {
        return page->findChild<T*>(QLatin1String(name));
    }

    std::unique_ptr<PageViewWorld> world;
    // Declared after world and reset before it in cleanup, because the view was built over world's
    // pages, sink, texts and skin.
    std::unique_ptr<LightingPageView> page;
};

void LightingPageViewTest::init() {
    world = std::make_unique<PageViewWorld>();
    QVERIFY(world->Ready());
    page = std::make_unique<LightingPageView>(world->pages, world->sink, world->texts, world->skin);
    page->resize(1300, 640);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // Refresh fills the controls from the opened mouse; clearing the sink afterwards leaves Last()
    // holding only what the test itself caused.
    page->Refresh();
    world->sink.applied.clear();
}

void LightingPageViewTest::cleanup() {
    page.reset();
    world.reset();
}

// setCurrentIndex alone does not emit activated, so the helper emits it to drive the view the way
// a pick from the list would.
void LightingPageViewTest::ChooseMode(int mode) {
    auto* modes = Child<QComboBox>("lightModeCombo");
    const int index = modes->findData(mode);
    QVERIFY(index >= 0);
    modes->setCurrentIndex(index);
    emit modes->activated(index);
}

// Reads the record for the current profile straight from the store, so the test checks what was
// persisted rather than what the controls show.
LightRecord LightingPageViewTest::Stored(int mode) {
    LightRecord record;
    world->store.GetLight(world->Profile(), mode, record);
    return record;
}

void LightingPageViewTest::chosenModeBecomesActiveAndReachesTheMouse() {
    auto* modes = Child<QComboBox>("lightModeCombo");
    QCOMPARE(modes->count(), 6);
    // The list starts on mode 1, labelled Flowing, out of six modes.
    QCOMPARE(modes->currentData().toInt(), 1);
    QCOMPARE(modes->currentText(), QStringLiteral("Flowing"));

    ChooseMode(3);  // steady: brightness and colour, no speed
    // Activating mode 3 sets its status to 1 and clears the status of mode 1, the mode that was
    // active before.
    QCOMPARE(Stored(3).status, 1);
    QCOMPARE(Stored(1).status, 0);
    QVERIFY(Child<LightSlider>("brightnessSlider")->isVisible());
    QVERIFY(!Child<LightSlider>("speedSlider")->isVisible());
    QVERIFY(Child<ColourButton>("fixedColour0")->isVisible());
    QVERIFY(!Child<ColourButton>("colourSlot0")->isVisible());
    // The pick queues exactly one lighting write; Drain waits for the worker to run it, after
    // which the simulated mouse reports mode 3.
    QCOMPARE(world->sink.Last().queuedTasks, std::vector<int>{kTaskWriteLighting});
    QVERIFY(world->Drain());
    QCOMPARE(int(world->Mouse().light_mode), 3);

    ChooseMode(2);  // breathing shows the colour slots
    QVERIFY(Child<ColourButton>("colourSlot0")->isVisible());
    // When the slots appear, the first one is checked.
    QVERIFY(Child<ColourButton>("colourSlot0")->isChecked());
}

void LightingPageViewTest::brightnessIsStoredOnRelease() {
    auto* slider = Child<LightSlider>("brightnessSlider");
    slider->setFocus();
    slider->SetPosition(4);
    QTest::keyClick(slider, Qt::Key_Left);  // one step: a release at 3
    // Mode 1 is still the active mode here, so the release is stored on its record.
    QCOMPARE(Stored(1).brightness, 3);
    bool lineShown = false;
    // The brightness line has no object name, so every label is searched for its text.
    for (const QLabel* label : page->findChildren<QLabel*>())
        lineShown = lineShown || label->text() == QStringLiteral("Brightness: 75%");
    QVERIFY(lineShown);
    QCOMPARE(world->sink.Last().queuedTasks, std::vector<int>{kTaskWriteLighting});
}

void LightingPageViewTest::channelEditIsBoundedAndApplied() {
    ChooseMode(3);
    auto* red = Child<QLineEdit>("channelEditR");
    auto* green = Child<QLineEdit>("channelEditG");
    auto* blue = Child<QLineEdit>("channelEditB");
    // Green and blue are set to zero first, so the stored colour depends on red alone; setText
    // does not emit editingFinished, hence the explicit emit.
    for (QLineEdit* edit : {green, blue}) {
        edit->setText(QStringLiteral("0"));
        emit edit->editingFinished();
    }
    red->setFocus();
    red->selectAll();
    QTest::keyClicks(red, QStringLiteral("300"));
    QTest::keyClick(red, Qt::Key_Return);
    // Typing 300 over the selected text and pressing Return commits a value above the channel
    // range; the edit shows 255 and mode 3 stores pure red.
    QCOMPARE(red->text(), QStringLiteral("255"));
    QCOMPARE(Stored(3).color_value1, int(MakeColour(255, 0, 0)));
}

// Called from the shared page-view program, whose main creates the QApplication this test needs.
int RunLightingPageViewTest(int argc, char** argv) {
    LightingPageViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LightingPageViewTest.moc"
