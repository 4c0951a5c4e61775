/*
 * Builds the macro page in three columns (macro list, event list with its editor, recording
 * header) and relays each widget event to a MacroPage controller held in page_. Most controller
 * calls return a MacroPageResult; Take redraws the whole page from its state through Show and then
 * hands its effects to the sink. showing_ is set while Show writes to widgets, so handlers that
 * check it ignore those writes. While a recording runs, the view filters the application's events,
 * turns key events of its window into KeyEvents through word_ and feeds them to RecordKey.
 * SetAllTexts remakes the controller when the interface language changes.
 */
#include "ui/MacroPageView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "pages/MacroPage.h"
#include "ui/EventListView.h"
#include "ui/KeyCaptureEdit.h"
#include "ui/KeyEventMapping.h"
#include "ui/MacroListView.h"
#include "ui/PageStyle.h"
#include "ui/PageTeardown.h"
#include "ui/SkinImages.h"
#include "ui/Texts.h"

namespace quillora::ui {
namespace {

constexpr int kTextImportButton = 26;
constexpr int kTextExportButton = 27;
constexpr int kTextDeleteMacro = 30;
constexpr int kTextInsert = 39;
constexpr int kTextListTitle = 350;
constexpr int kTextEventTitle = 352;
constexpr int kTextNewMacro = 353;
constexpr int kTextRecordingTitle = 355;
constexpr int kTextDeleteEvent = 357;
constexpr int kTextDelayTitle = 360;
// Index i of a delay radio is also its button-group id and the delay type it stands for.
constexpr int kDelayRadioTexts[] = {361, 362, 363};  // delay types 0, 1, 2
constexpr int kTextPlayTitle = 364;
// The play radios in their order on the page (texts 365, 366, 367) and their play types.
constexpr int kPlayRadioTexts[] = {365, 366, 367};
// Radio i shows text kPlayRadioTexts[i] and carries kPlayRadioTypes[i] as its group id, so
// idClicked reports a play type rather than a position, and Show checks radios by type.
constexpr int kPlayRadioTypes[] = {kPlayWhileHeld, kPlayToggle, kPlayCount};
constexpr int kTextEventColumn = 389;
constexpr int kTextTimeColumn = 390;
constexpr int kTextType = 391;
constexpr int kTextMouseButton = 392;
constexpr int kEditorTypeTexts[] = {393, 394, 395};  // kEditorMouse, kEditorKey, kEditorDelay
constexpr int kTextClear = 404;
constexpr int kTextRenameTip = 103;

}  // namespace

// language_ records the language the controller was made with, so SetAllTexts can tell when the
// controller has to be remade.
MacroPageView::MacroPageView(PageContext& pages, PageEffectsSink& sink, const InterfaceTexts& texts,
                             const SkinImages& skin, QWidget* parent)
    : PageView(parent),
      pages_(pages),
      sink_(sink),
      texts_(texts),
      skin_(skin),
      page_(std::make_unique<MacroPage>(pages, texts.Language())),
      language_(texts.Language()) {
    setObjectName(QStringLiteral("macroPageView"));
    setStyleSheet(PageStyleSheet(skin));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(24);
    // The stretch factors 2, 4 and 2 give the event column half of the page's width.
    layout->addWidget(BuildListColumn(), 2);
    layout->addWidget(BuildEventColumn(), 4);
    layout->addWidget(BuildHeaderColumn(), 2);
    SetAllTexts();
    // The first full draw comes after the captions and combo items exist, because Show looks items
    // up by their data.
    Show(page_->State());
}

MacroPageView::~MacroPageView() {
    // A filter still installed for a running recording is taken off the application here.
    if (filtering_)
        qApp->removeEventFilter(this);
    // The capture field's callbacks are emptied before the children are disconnected, so none of
    // them can call into this view while it is torn down.
    keyValue_->onCaptureStarted = nullptr;
    keyValue_->onCaptureStopped = nullptr;
    keyValue_->onKey = nullptr;
    DisconnectChildren(this);
}

QWidget* MacroPageView::BuildListColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    listTitle_ = new QLabel(column);
    listTitle_->setObjectName(QStringLiteral("pageSectionTitle"));
    rename_ = ImageButton(skin_, QStringLiteral("btn_more.png"),
                          QStringLiteral("renameMacroButton"), column);
    titleRow->addWidget(listTitle_, 1);
    titleRow->addWidget(rename_);
    layout->addLayout(titleRow);
    list_ = new MacroListView(column);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(list_, 1);
    auto* buttons = new QGridLayout;
    newMacro_ = new QPushButton(column);
    newMacro_->setObjectName(QStringLiteral("newMacroButton"));
    deleteMacro_ = new QPushButton(column);
    deleteMacro_->setObjectName(QStringLiteral("deleteMacroButton"));
    import_ = new QPushButton(column);
    import_->setObjectName(QStringLiteral("importMacroButton"));
    export_ = new QPushButton(column);
    export_->setObjectName(QStringLiteral("exportMacroButton"));
    buttons->addWidget(newMacro_, 0, 0);
    buttons->addWidget(deleteMacro_, 0, 1);
    buttons->addWidget(import_, 1, 0);
    buttons->addWidget(export_, 1, 1);
    layout->addLayout(buttons);

    // Only the row index is passed on; the second argument is ignored.
    connect(list_, &MacroListView::macroSelected, this,
            [this](int index, int) { Take(page_->SelectMacro(index)); });
    connect(list_, &MacroListView::macroRenamed, this, [this](int index, int, const QString& name) {
        Take(page_->RenameMacro(index, name.toStdU16String()));
    });
    // Renaming starts only when a macro is selected. The list edits the name in place and reports
    // the new name through macroRenamed.
    connect(rename_, &QToolButton::clicked, this, [this] {
        if (list_->SelectedIndex() >= 0)
            list_->BeginRename(list_->SelectedIndex());
    });
    // The controller builds the menu, and its effects are applied even when the menu is empty. The
    // popup opens 2 pixels right of and below the click point.
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const MacroMenu menu = page_->OpenListMenu();
        sink_.Apply(menu.effects);
        if (menu.items.empty())
            return;
        if (const std::optional<int> command =
                Choose(menu.items, list_->viewport()->mapToGlobal(at) + QPoint(2, 2)))
            Take(page_->RunListMenu(*command));
    });
    connect(newMacro_, &QPushButton::clicked, this, [this] { Take(page_->NewMacro()); });
    connect(deleteMacro_, &QPushButton::clicked, this, [this] { Take(page_->DeleteMacro()); });
    // The import and export buttons run the same commands as the matching entries of the list
    // menu.
    connect(import_, &QPushButton::clicked, this,
            [this] { Take(page_->RunListMenu(kMacroMenuImport)); });
    connect(export_, &QPushButton::clicked, this,
            [this] { Take(page_->RunListMenu(kMacroMenuExport)); });
    return column;
}

QWidget* MacroPageView::BuildEventColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    eventTitle_ = new QLabel(column);
    eventTitle_->setObjectName(QStringLiteral("pageSectionTitle"));
    record_ = new QPushButton(column);
    record_->setObjectName(QStringLiteral("recordButton"));
    titleRow->addWidget(eventTitle_, 1);
    titleRow->addWidget(record_);
    layout->addLayout(titleRow);
    events_ = new EventListView(column);
    events_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(events_, 1);
    auto* buttons = new QHBoxLayout;
    insert_ = new QPushButton(column);
    insert_->setObjectName(QStringLiteral("insertEventButton"));
    deleteEvent_ = new QPushButton(column);
    deleteEvent_->setObjectName(QStringLiteral("deleteEventButton"));
    clear_ = new QPushButton(column);
    clear_->setObjectName(QStringLiteral("clearEventsButton"));
    buttons->addWidget(insert_);
    buttons->addWidget(deleteEvent_);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    editor_ = new QWidget(column);
    editor_->setObjectName(QStringLiteral("eventEditor"));
    auto* editor = new QGridLayout(editor_);
    editor->setContentsMargins(0, 4, 0, 0);
    typeLabel_ = new QLabel(editor_);
    type_ = new QComboBox(editor_);
    type_->setObjectName(QStringLiteral("eventTypeCombo"));
    mouseLabel_ = new QLabel(editor_);
    mouseButton_ = new QComboBox(editor_);
    mouseButton_->setObjectName(QStringLiteral("mouseButtonCombo"));
    delayValue_ = new QLineEdit(editor_);
    delayValue_->setObjectName(QStringLiteral("delayValueEdit"));
    delayValue_->setValidator(new QIntValidator(0, 99999, delayValue_));
    keyValue_ = new KeyCaptureEdit(editor_);
    keyValue_->setObjectName(QStringLiteral("keyValueEdit"));
    up_ = ImageButton(skin_, QStringLiteral("img_recorditem_up.png"),
                      QStringLiteral("eventUpButton"), editor_);
    down_ = ImageButton(skin_, QStringLiteral("img_recorditem_down.png"),
                        QStringLiteral("eventDownButton"), editor_);
    editor->addWidget(typeLabel_, 0, 0);
    editor->addWidget(type_, 0, 1);
    editor->addWidget(mouseLabel_, 0, 2);
    editor->addWidget(mouseButton_, 0, 3);
    // The mouse-button combo, the delay field and the key field share one grid cell; ShowEditor
    // decides which of them are visible.
    editor->addWidget(delayValue_, 0, 3);
    editor->addWidget(keyValue_, 0, 3);
    editor->addWidget(up_, 0, 4);
    editor->addWidget(down_, 0, 5);
    editor->setColumnStretch(3, 1);
    layout->addWidget(editor_);

    connect(record_, &QPushButton::clicked, this, &MacroPageView::ToggleRecording);
    // Selection changes raised while ShowEvents refills the table are dropped by the showing_
    // check.
    connect(events_, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!showing_)
            Take(page_->SelectEvent(events_->SelectedRow()));
    });
    connect(events_, &EventListView::rowTextEdited, this, [this](int index, const QString& text) {
        // Only a delay is typed over; other rows keep their text.
        page_->SelectEvent(index);
        if (page_->State().editor.type == kEditorDelay)
            Take(page_->EditEventValue(text.toStdU16String()));
        else
            Show(page_->State());
    });
    connect(events_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // rowAt gives -1 below the last row. No move menu opens there or while a recording runs.
        const int row = events_->rowAt(at.y());
        if (row < 0 || page_->State().recording)
            return;
        // The row under the pointer is selected before the menu opens, so the chosen Move applies
        // to it. The menu opens 125 pixels left of the point.
        Take(page_->SelectEvent(row));
        const QPoint where = events_->viewport()->mapToGlobal(at) + QPoint(-125, 2);
        if (const std::optional<int> command = Choose(MacroPage::MoveMenu(), where))
            Take(page_->Move(*command));
    });
    connect(insert_, &QPushButton::clicked, this, [this] {
        const MacroMenu menu = page_->OpenInsertMenu();
        sink_.Apply(menu.effects);
        if (menu.items.empty())
            return;
        // The insert menu drops down from the lower left corner of the button.
        const QPoint where = insert_->mapToGlobal(QPoint(0, insert_->height()));
        if (const std::optional<int> command = Choose(menu.items, where))
            Take(page_->Insert(*command));
    });
    connect(deleteEvent_, &QPushButton::clicked, this, [this] { Take(page_->DeleteEvent()); });
    connect(clear_, &QPushButton::clicked, this, [this] { Take(page_->ClearEvents()); });
    connect(type_, &QComboBox::activated, this, [this](int index) {
        if (!showing_)
            Take(page_->ChooseEditorType(type_->itemData(index).toInt()));
    });
    connect(mouseButton_, &QComboBox::activated, this, [this](int index) {
        if (!showing_)
            Take(page_->ChooseMouseButton(mouseButton_->itemData(index).toInt()));
    });
    // The value is committed only while the editor shows a delay, so text left in the hidden delay
    // field is not sent while another type is shown.
    connect(delayValue_, &QLineEdit::editingFinished, this, [this] {
        if (!showing_ && page_->State().editor.type == kEditorDelay)
            Take(page_->EditEventValue(delayValue_->text().toStdU16String()));
    });
    keyValue_->onKey = [this](const KeyEvent& key) {
        // The key is taken when it is pressed; its release changes nothing.
        if (key.direction == 0)
            Take(page_->CaptureEventKey(key));
    };
    connect(up_, &QToolButton::clicked, this, [this] { Take(page_->Move(kMoveUp)); });
    connect(down_, &QToolButton::clicked, this, [this] { Take(page_->Move(kMoveDown)); });
    return column;
}

QWidget* MacroPageView::BuildHeaderColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    headerTitle_ = new QLabel(column);
    headerTitle_->setObjectName(QStringLiteral("pageSectionTitle"));
    // As tall as the event column's title row (which holds the record button), so the
    // three titles stand on one line.
    headerTitle_->setMinimumHeight(record_->sizeHint().height());
    layout->addWidget(headerTitle_);

    delayTitle_ = new QLabel(column);
    layout->addWidget(delayTitle_);
    auto* delayGroup = new QButtonGroup(column);
    for (int i = 0; i < 3; ++i) {
        delayRadios_[i] = new QRadioButton(column);
        delayRadios_[i]->setObjectName(QStringLiteral("delayRadio%1").arg(i));
        // The group id equals the delay type, so idClicked passes the type straight to
        // ChooseDelayType.
        delayGroup->addButton(delayRadios_[i], i);
        layout->addWidget(delayRadios_[i]);
    }
    auto* delayRow = new QHBoxLayout;
    delayTime_ = new QLineEdit(column);
    delayTime_->setObjectName(QStringLiteral("delayTimeEdit"));
    delayTime_->setValidator(new QIntValidator(0, 99999, delayTime_));
    delayTime_->setMaximumWidth(90);
    delayRow->addSpacing(24);
    delayRow->addWidget(delayTime_);
    delayRow->addWidget(new QLabel(QStringLiteral("ms"), column));
    delayRow->addStretch(1);
    layout->addLayout(delayRow);

    playTitle_ = new QLabel(column);
    layout->addSpacing(12);
    layout->addWidget(playTitle_);
    auto* playGroup = new QButtonGroup(column);
    for (int i = 0; i < 3; ++i) {
        playRadios_[i] = new QRadioButton(column);
        playRadios_[i]->setObjectName(QStringLiteral("playRadio%1").arg(kPlayRadioTypes[i]));
        playGroup->addButton(playRadios_[i], kPlayRadioTypes[i]);
        layout->addWidget(playRadios_[i]);
    }
    auto* playRow = new QHBoxLayout;
    playTimes_ = new QLineEdit(column);
    playTimes_->setObjectName(QStringLiteral("playTimesEdit"));
    playTimes_->setValidator(new QIntValidator(0, 99999, playTimes_));
    playTimes_->setMaximumWidth(90);
    playRow->addSpacing(24);
    playRow->addWidget(playTimes_);
    playRow->addStretch(1);
    layout->addLayout(playRow);
    layout->addStretch(1);

    // idClicked follows clicks only, so the setChecked calls in Show do not reach the controller,
    // and these handlers need no showing_ check.
    connect(delayGroup, &QButtonGroup::idClicked, this,
            [this](int id) { Take(page_->ChooseDelayType(id)); });
    connect(playGroup, &QButtonGroup::idClicked, this,
            [this](int id) { Take(page_->ChoosePlayType(id)); });
    connect(delayTime_, &QLineEdit::editingFinished, this, [this] {
        if (!showing_)
            Take(page_->EditDelayTime(delayTime_->text().toStdU16String()));
    });
    connect(playTimes_, &QLineEdit::editingFinished, this, [this] {
        if (!showing_)
            Take(page_->EditPlayTimes(playTimes_->text().toStdU16String()));
    });
    return column;
}

QString MacroPageView::Text(int number) const {
    return ui::Text(texts_, number);
}

void MacroPageView::SetAllTexts() {
    listTitle_->setText(Text(kTextListTitle));
    rename_->setToolTip(Text(kTextRenameTip));
    newMacro_->setText(Text(kTextNewMacro));
    deleteMacro_->setText(Text(kTextDeleteMacro));
    import_->setText(Text(kTextImportButton));
    export_->setText(Text(kTextExportButton));
    eventTitle_->setText(Text(kTextEventTitle));
    events_->SetColumnTitles(Text(kTextEventColumn), Text(kTextTimeColumn));
    insert_->setText(Text(kTextInsert));
    deleteEvent_->setText(Text(kTextDeleteEvent));
    clear_->setText(Text(kTextClear));
    typeLabel_->setText(Text(kTextType));
    mouseLabel_->setText(Text(kTextMouseButton));
    {
        const QSignalBlocker typeBlock(type_);
        type_->clear();
        const int types[] = {kEditorMouse, kEditorKey, kEditorDelay};
        for (int i = 0; i < 3; ++i)
            type_->addItem(Text(kEditorTypeTexts[i]), types[i]);
        const QSignalBlocker mouseBlock(mouseButton_);
        mouseButton_->clear();
        for (const MenuItem& item : MacroPage::MouseButtonItems())
            mouseButton_->addItem(Text(item.text), item.command);
    }
    headerTitle_->setText(Text(kTextRecordingTitle));
    delayTitle_->setText(Text(kTextDelayTitle));
    for (int i = 0; i < 3; ++i)
        delayRadios_[i]->setText(Text(kDelayRadioTexts[i]));
    playTitle_->setText(Text(kTextPlayTitle));
    for (int i = 0; i < 3; ++i)
        playRadios_[i]->setText(Text(kPlayRadioTexts[i]));
    // Macro names follow the default-name rule of the language, which the controller
    // takes when it is made.
    if (texts_.Language() != language_ && !page_->State().recording) {
        // The selected macro's id is kept across the remake. The new controller is refreshed and
        // the same macro is selected again at whatever index IndexOf gives it; when IndexOf
        // returns a negative index, no selection is made.
        const MacroListItem* shown = page_->State().Selected();
        const int macroId = shown ? shown->macroId : 0;
        language_ = texts_.Language();
        page_ = std::make_unique<MacroPage>(pages_, language_);
        page_->Refresh();
        const int index = page_->IndexOf(macroId);
        if (index >= 0)
            page_->SelectMacro(index);
    }
    // The page is always redrawn, so new captions and combo items show the current state.
    Show(page_->State());
}

// Going through Take means the refresh's effects reach the sink as well.
void MacroPageView::Refresh() {
    Take(page_->Refresh());
}

void MacroPageView::Take(const MacroPageResult& result) {
    Show(result.state);
    sink_.Apply(result.effects);
}

void MacroPageView::Show(const MacroPageState& state) {
    // showing_ covers every widget write below, including those made by the three helpers.
    showing_ = true;
    ShowList(state);
    ShowEvents(state);
    ShowEditor(state.editor);

    const MacroHeaderState& header = state.header;
    for (int i = 0; i < 3; ++i) {
        // A delay radio is checked when its index equals delayType, and a play radio when its type
        // equals playType.
        delayRadios_[i]->setChecked(i == header.delayType);
        playRadios_[i]->setChecked(kPlayRadioTypes[i] == header.playType);
    }
    delayTime_->setText(Q(header.delayTime));
    playTimes_->setText(Q(header.playTimes));

    // While recording, the listed controls and the radios and fields are disabled; the record
    // button stays as it is so it can stop the recording. Editing also needs a selected macro, and
    // the two header fields further need their own enabled flags.
    const bool idle = !state.recording;
    const bool editable = idle && state.Selected() != nullptr;
    record_->setText(Text(state.recordButtonText));
    record_->setIcon(skin_.Icon(state.recording ? QStringLiteral("icon/icon_stop_rec.png")
                                                : QStringLiteral("icon/icon_rec.png")));
    for (QWidget* control :
         std::initializer_list<QWidget*>{list_, rename_, newMacro_, import_, events_, editor_})
        control->setEnabled(idle);
    for (QWidget* control :
         std::initializer_list<QWidget*>{deleteMacro_, export_, insert_, deleteEvent_, clear_})
        control->setEnabled(editable);
    for (int i = 0; i < 3; ++i) {
        delayRadios_[i]->setEnabled(editable);
        playRadios_[i]->setEnabled(editable);
    }
    delayTime_->setEnabled(editable && header.delayTimeEnabled);
    playTimes_->setEnabled(editable && header.playTimesEnabled);
    showing_ = false;

    // Key events reach the recorder from the whole window while a recording runs.
    if (state.recording != filtering_) {
        // The filter is installed or removed only when the recording state changes, so repeated
        // redraws never add it twice. word_ is reset at both edges so modifiers held across the
        // start or end are not carried over, and recordingChanged is emitted once per change.
        filtering_ = state.recording;
        word_.Reset();
        if (filtering_) {
            qApp->installEventFilter(this);
        } else {
            qApp->removeEventFilter(this);
        }
        emit recordingChanged(filtering_);
    }
}

void MacroPageView::ShowList(const MacroPageState& state) {
    // The list is rebuilt only when its count, ids or names differ from the state, so an unchanged
    // list is not cleared on every redraw. Signals stay blocked during a rebuild.
    bool same = list_->Count() == int(state.macros.size());
    for (int i = 0; same && i < list_->Count(); ++i) {
        same = list_->DataAt(i) == state.macros[std::size_t(i)].macroId &&
               list_->NameAt(i) == Q(state.macros[std::size_t(i)].name);
    }
    if (!same) {
        const QSignalBlocker block(list_);
        list_->Clear();
        for (const MacroListItem& item : state.macros)
            list_->AddMacro(Q(item.name), item.macroId);
    }
    list_->Select(state.selectedMacro);
}

void MacroPageView::ShowEvents(const MacroPageState& state) {
    // The event table is always rebuilt, with its signals blocked so the refill does not raise
    // itemSelectionChanged.
    const QSignalBlocker block(events_);
    events_->Clear();
    for (const MacroRow& row : state.events)
        events_->AddRow({Q(row.text), row.type, row.value, row.timeStamp});
    events_->Select(state.selectedEvent);
    // The table scrolls only to a real row; a negative selectedEvent leaves the scroll position
    // alone.
    if (state.selectedEvent >= 0)
        events_->scrollToItem(events_->item(state.selectedEvent, 0));
}

void MacroPageView::ShowEditor(const MacroEventEditor& editor) {
    editor_->setVisible(editor.shown);
    if (!editor.shown)
        return;
    type_->setCurrentIndex(type_->findData(editor.type));
    const bool key = editor.type == kEditorKey;
    // The delay field stands for any type other than key, and only when the editor shows a value.
    delayValue_->setVisible(editor.valueShown && !key);
    keyValue_->setVisible(editor.valueShown && key);
    if (key) {
        keyValue_->setText(Q(editor.value));
        // A hint number of 0 leaves the placeholder empty.
        keyValue_->setPlaceholderText(editor.valueHintText ? Text(editor.valueHintText)
                                                           : QString());
    } else if (delayValue_->text() != Q(editor.value)) {
        delayValue_->setText(Q(editor.value));
    }
    mouseLabel_->setVisible(editor.mouseButtonShown);
    mouseButton_->setVisible(editor.mouseButtonShown);
    mouseButton_->setCurrentIndex(mouseButton_->findData(editor.mouseButton));
}

std::optional<int> MacroPageView::Choose(const std::vector<MenuItem>& items, QPoint at) {
    // When chooseFromMenu is set, it picks the command in place of a popup.
    if (chooseFromMenu)
        return chooseFromMenu(items, at);
    QMenu menu(this);
    for (const MenuItem& item : items)
        menu.addAction(Text(item.text))->setData(item.command);
    // menu.exec blocks until the menu closes and returns null when it is dismissed without a
    // choice, which becomes nullopt; otherwise the command comes from the action's data.
    const QAction* chosen = menu.exec(at);
    if (chosen == nullptr)
        return std::nullopt;
    return chosen->data().toInt();
}

void MacroPageView::ToggleRecording() {
    Take(page_->ToggleRecording());
}

// This does nothing when no recording runs; otherwise it stops the recording through the same path
// as the record button.
void MacroPageView::StopRecording() {
    if (page_->State().recording)
        ToggleRecording();
}

bool MacroPageView::eventFilter(QObject* watched, QEvent* event) {
    // Every event other than a key press or release goes on to the base filter.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return PageView::eventFilter(watched, event);
    // A key reaches the window first and then its focus widget; it is taken once, at
    // the widget of this page's window.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window())
        return PageView::eventFilter(watched, event);
    // ParseKeyEvent updates the held modifiers in word_. Keys that map to no report are not
    // recorded.
    if (const std::optional<KeyEvent> key = ParseKeyEvent(*static_cast<QKeyEvent*>(event), word_)) {
        Take(page_->RecordKey(*key));
    }
    // Every key event of this window is consumed here, recorded or not, so while a recording runs
    // no widget in the window receives keys.
    return true;
}

}  // namespace quillora::ui
