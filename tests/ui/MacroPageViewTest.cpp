// The macro editor view: a recording fed by key events to the window, the controls
// locked while it runs, the insert menu, the in-place rename and the delay edit.

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "PageViewFixture.h"
#include "pages/MacroPage.h"
#include "ui/EventListView.h"
#include "ui/MacroListView.h"
#include "ui/MacroPageView.h"

using namespace quillora;
using namespace quillora::testing;
using namespace quillora::ui;

// Like the lighting test, each slot runs over a new world and view; most slots first create a
// macro, because recording, the stored events and the editor all need a selected macro.
class MacroPageViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void recordingStoresTheKeysPressed();
    void recordingNeedsAMacro();
    void insertMenuAddsRowsAtTheSelection();
    void renameInPlaceIsStored();
    void exportWritesTheMacroFile();

  private:
    void NewMacro();
    // Only valid once a macro is selected, since it dereferences the selection to find the macro
    // id it reads from the store.
    std::vector<MacroEventRecord> StoredEvents();
    template <typename T>
    T* Child(const char* name) const {
        return page->findChild<T*>(QLatin1String(name));
    }

    std::unique_ptr<PageViewWorld> world;
    // Reset before world in cleanup, since the view was built over world's members.
    std::unique_ptr<MacroPageView> page;
};

void MacroPageViewTest::init() {
    world = std::make_unique<PageViewWorld>();
    QVERIFY(world->Ready());
    page = std::make_unique<MacroPageView>(world->pages, world->sink, world->texts, world->skin);
    page->resize(1300, 640);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->Refresh();
    // Cleared so that Last() in recordingNeedsAMacro reflects only the record click.
    world->sink.applied.clear();
}

void MacroPageViewTest::cleanup() {
    page.reset();
    world.reset();
}

void MacroPageViewTest::NewMacro() {
    QTest::mouseClick(Child<QPushButton>("newMacroButton"), Qt::LeftButton);
    QVERIFY(page->Controller().State().Selected() != nullptr);
}

std::vector<MacroEventRecord> MacroPageViewTest::StoredEvents() {
    std::vector<MacroEventRecord> events;
    world->store.ListMacroEvents(page->Controller().State().Selected()->macroId, events);
    return events;
}

void MacroPageViewTest::recordingStoresTheKeysPressed() {
    NewMacro();
    auto* list = Child<MacroListView>("macroListView");
    QCOMPARE(list->Count(), 1);
    // The first new macro is named Custom 1 and becomes the selected row.
    QCOMPARE(list->NameAt(0), QStringLiteral("Custom 1"));
    QCOMPARE(list->SelectedIndex(), 0);

    QSignalSpy recording(page.get(), &MacroPageView::recordingChanged);
    auto* record = Child<QPushButton>("recordButton");
    QTest::mouseClick(record, Qt::LeftButton);
    // One signal carrying true: the recording started.
    QCOMPARE(recording.count(), 1);
    QCOMPARE(recording.takeFirst().at(0).toBool(), true);
    QCOMPARE(record->text(), QStringLiteral("Stop"));
    // While recording, the macro list and the insert button are disabled.
    QVERIFY(!list->isEnabled());
    QVERIFY(!Child<QPushButton>("insertEventButton")->isEnabled());

    // The keys reach the recorder whichever control of the window has them.
    QTest::keyClick(Child<EventListView>("eventListView"), Qt::Key_A);
    // F5 goes to the record button itself, a control other than the event list.
    QTest::keyClick(record, Qt::Key_F5);
    QTest::mouseClick(record, Qt::LeftButton);
    // takeFirst emptied the spy earlier, so a count of one again means only the stop signal was
    // emitted.
    QCOMPARE(recording.count(), 1);
    QCOMPARE(recording.takeFirst().at(0).toBool(), false);
    QCOMPARE(record->text(), QStringLiteral("Record"));
    QVERIFY(list->isEnabled());

    // Delay rows are skipped so the comparison covers only key rows: a down and an up for A, then
    // for F5, with the codes the expected list gives.
    std::vector<std::pair<int, int>> keys;  // (type, code) of the key rows stored
    for (const MacroEventRecord& event : StoredEvents()) {
        if (event.type != kMacroDelay)
            keys.push_back({event.type, event.value});
    }
    const std::vector<std::pair<int, int>> expected{
        {kMacroKeyDown, 0x41}, {kMacroKeyUp, 0x41}, {kMacroKeyDown, 0x74}, {kMacroKeyUp, 0x74}};
    QCOMPARE(keys, expected);
    // The list shows what was stored (and the closing pause after it).
    auto* events = Child<EventListView>("eventListView");
    QVERIFY(events->Count() >= int(StoredEvents().size()));
    // The first row shows a down arrow followed by the key name.
    QCOMPARE(events->Row(0)->text, QStringLiteral("↓  A"));

    // Keys after the recording are not recorded.
    const std::size_t stored = StoredEvents().size();
    QTest::keyClick(events, Qt::Key_B);
    QCOMPARE(StoredEvents().size(), stored);
}

void MacroPageViewTest::recordingNeedsAMacro() {
    // With no macro selected, the record click starts nothing and instead hands on one message:
    // the record title paired with the select-first text.
    QSignalSpy recording(page.get(), &MacroPageView::recordingChanged);
    QTest::mouseClick(Child<QPushButton>("recordButton"), Qt::LeftButton);
    QCOMPARE(recording.count(), 0);
    const PageEffects effects = world->sink.Last();
    QCOMPARE(effects.messages,
             (std::vector<PageMessage>{{kTextMacroRecord, kTextMacroSelectFirst}}));
}

void MacroPageViewTest::insertMenuAddsRowsAtTheSelection() {
    NewMacro();
    std::vector<std::vector<MenuItem>> offered;
    // The stub pops answers in order, so the first insert click gets a left click and the second a
    // delay; offered keeps each menu shown.
    std::vector<int> answers{kInsertLeftClick, kInsertDelay};
    page->chooseFromMenu = [&](const std::vector<MenuItem>& items, QPoint) -> std::optional<int> {
        offered.push_back(items);
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    auto* insert = Child<QPushButton>("insertEventButton");
    QTest::mouseClick(insert, Qt::LeftButton);
    // The menu is shown once per click and offers five items.
    QCOMPARE(offered.size(), std::size_t(1));
    QCOMPARE(offered[0].size(), std::size_t(5));
    auto* events = Child<EventListView>("eventListView");
    // A single left-click insert adds three rows, the first a left-button down row.
    QCOMPARE(events->Count(), 3);
    QCOMPARE(events->Row(0)->text, QStringLiteral("↓  LB"));

    // A delay goes in at the selected row; the editor shows it and edits it.
    events->Select(1);
    // Selecting a row in the list moves the controller's selected event.
    QCOMPARE(page->Controller().State().selectedEvent, 1);
    QTest::mouseClick(insert, Qt::LeftButton);
    // The delay makes a fourth row, both in the list and in the store.
    QCOMPARE(events->Count(), 4);
    QCOMPARE(StoredEvents().size(), std::size_t(4));

    // The delay was inserted at row 1, so selecting row 1 opens it in the delay editor.
    events->Select(1);
    auto* delay = Child<QLineEdit>("delayValueEdit");
    QVERIFY(delay->isVisible());
    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("20000"));
    QTest::keyClick(delay, Qt::Key_Return);
    // 20000 is above the accepted range; the edit, the row text and the stored value all hold
    // 10000.
    QCOMPARE(delay->text(), QStringLiteral("10000"));
    QCOMPARE(events->Row(1)->text, QStringLiteral("10000 ms"));
    QCOMPARE(StoredEvents()[1].value, 10000);
}

void MacroPageViewTest::renameInPlaceIsStored() {
    NewMacro();
    const int id = page->Controller().State().Selected()->macroId;
    auto* list = Child<MacroListView>("macroListView");
    // Editing the item's text in place is enough for the new name to reach the store.
    list->item(0)->setText(QStringLiteral("Jump"));
    MacroRecord header;
    QVERIFY(world->store.GetMacro(id, header));
    QCOMPARE(QString::fromStdU16String(header.name), QStringLiteral("Jump"));
    // An emptied name puts the stored one back.
    list->item(0)->setText(QStringLiteral("  "));
    // A blank name is refused and the item shows the stored name again.
    QCOMPARE(list->NameAt(0), QStringLiteral("Jump"));
}

void MacroPageViewTest::exportWritesTheMacroFile() {
    NewMacro();
    const std::string file = world->dir.Path() + "macro.xml";
    // The scripted dialogs return this path to the next file dialog instead of asking.
    world->dialogs.ChooseNextFile(file);
    QTest::mouseClick(Child<QPushButton>("exportMacroButton"), Qt::LeftButton);
    // Exactly one file dialog was opened, of the macro kind, and the file was written.
    QCOMPARE(world->dialogs.FileDialogs(), std::vector<ExchangeFileKind>{ExchangeFileKind::Macro});
    QVERIFY(std::filesystem::exists(file));

    // Imported again it is a second macro.
    world->dialogs.ChooseNextFile(file);
    QTest::mouseClick(Child<QPushButton>("importMacroButton"), Qt::LeftButton);
    // Importing the exported file adds a second macro rather than replacing the first.
    QCOMPARE(Child<MacroListView>("macroListView")->Count(), 2);
}

int RunMacroPageViewTest(int argc, char** argv) {
    MacroPageViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MacroPageViewTest.moc"
