/*
 * Shows the button page: a key list, a mouse picture with hotspots, and a function panel of rows
 * with combos or toggles, plus keyboard and fire sub-panels. Each user action goes to the page
 * controller page_. The ButtonPageUpdate it returns comes back through Show, which rewrites
 * changed key descriptions, the selection and the panel, then passes the effects to the sink.
 * While ShowPanel writes controls, showing_ is set, so the signals it raises are not passed back
 * as user choices.
 */
#include "ui/ButtonPageView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/KeyCaptureEdit.h"
#include "ui/MousePictureView.h"
#include "ui/PageStyle.h"
#include "ui/PageTeardown.h"
#include "ui/SkinImages.h"
#include "ui/Texts.h"

namespace quillora::ui {
namespace {

// Texts of the page's own captions.
constexpr int kTextKeyHeader = 100;
constexpr int kTextPanelHeader = 101;
constexpr int kTextResetAll = 102;
constexpr int kTextResetButtonTip = 104;
constexpr int kTextCaptureHint = 162;
constexpr int kTextCloseTip = 183;
constexpr int kTextFireSecond = 185;
constexpr int kTextFireFirst = 186;
constexpr int kTextFireUnit = 187;
constexpr int kTextOk = 38;

// The item data role under which each key list row keeps its key value; Show and SelectInControls
// find rows by it.
constexpr int kKeyRole = Qt::UserRole;

}  // namespace

// page_ gets a function that reads the language from texts on each call rather than a fixed value.
// Both columns are built before the hotspot connect and SetAllTexts, which use the widgets they
// create. The stretch factors 3, 5 and 4 share out the width.
ButtonPageView::ButtonPageView(PageContext& pages, PageEffectsSink& sink,
                               const InterfaceTexts& texts, const SkinImages& skin, QWidget* parent)
    : PageView(parent),
      pages_(pages),
      sink_(sink),
      texts_(texts),
      skin_(skin),
      page_(pages, [&texts] { return texts.Language(); }) {
    setObjectName(QStringLiteral("buttonPageView"));
    setStyleSheet(PageStyleSheet(skin));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(BuildKeyColumn(), 3);
    picture_ = new MousePictureView(this);
    layout->addWidget(picture_, 5);
    layout->addWidget(BuildFunctionPanel(), 4);
    connect(picture_, &MousePictureView::hotspotClicked, this,
            [this](int keyValue) { Show(page_.SelectButton(keyValue)); });
    SetAllTexts();
}

ButtonPageView::~ButtonPageView() {
    // The controls outlive the controller while the window takes them down; what they
    // report then (a capture edit losing the focus) must not reach it.
    captureEdit_->onCaptureStarted = nullptr;
    captureEdit_->onCaptureStopped = nullptr;
    captureEdit_->onKey = nullptr;
    DisconnectChildren(this);
}

// Builds the left column: the section title, the key list and the reset-all button. The button's
// result is shown like any other update.
QWidget* ButtonPageView::BuildKeyColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    keyHeader_ = new QLabel(column);
    keyHeader_->setObjectName(QStringLiteral("pageSectionTitle"));
    keyList_ = new QTreeWidget(column);
    keyList_->setObjectName(QStringLiteral("buttonKeyList"));
    keyList_->setColumnCount(2);
    keyList_->setHeaderHidden(true);
    keyList_->setRootIsDecorated(false);
    keyList_->setIndentation(0);
    // There are two columns, name and description. The name column fits its contents and the
    // description takes the rest, with no horizontal scroll bar.
    keyList_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    keyList_->header()->setStretchLastSection(true);
    keyList_->header()->setMinimumSectionSize(90);
    keyList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keyList_->setMinimumWidth(280);
    resetAll_ = new QPushButton(column);
    resetAll_->setObjectName(QStringLiteral("resetAllButton"));
    layout->addWidget(keyHeader_);
    layout->addWidget(keyList_, 1);
    layout->addWidget(resetAll_, 0, Qt::AlignLeft);
    // Code that selects rows itself blocks the list's signals, so only other selection changes
    // reach KeySelected.
    connect(keyList_, &QTreeWidget::itemSelectionChanged, this, &ButtonPageView::KeySelected);
    connect(resetAll_, &QPushButton::clicked, this, [this] { Show(page_.ResetAll()); });
    return column;
}

// Builds the right column. The keyboard and fire sub-panels sit inside panel_ below the rows, and
// their visibility is set by ShowPanel.
QWidget* ButtonPageView::BuildFunctionPanel() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    panelHeader_ = new QLabel(column);
    panelHeader_->setObjectName(QStringLiteral("pageSectionTitle"));
    layout->addWidget(panelHeader_);

    panel_ = new QFrame(column);
    panel_->setObjectName(QStringLiteral("buttonFunctionPanel"));
    auto* panelLayout = new QVBoxLayout(panel_);
    auto* titleRow = new QHBoxLayout;
    panelTitle_ = new QLabel(panel_);
    panelTitle_->setObjectName(QStringLiteral("functionPanelTitle"));
    resetButton_ = ImageButton(skin_, QStringLiteral("btn_reset.png"),
                               QStringLiteral("resetButtonButton"), panel_);
    titleRow->addWidget(panelTitle_, 1);
    titleRow->addWidget(resetButton_);
    panelLayout->addLayout(titleRow);
    connect(resetButton_, &QToolButton::clicked, this, [this] { Show(page_.ResetButton()); });

    // One Row per controller definition, in the same order, so rows_[i] matches page_.Rows()[i] in
    // ShowPanel.
    for (const FunctionRow& definition : page_.Rows()) {
        Row row;
        row.category = definition.category;
        row.labelText = definition.labelText;
        row.frame = new QFrame(panel_);
        row.frame->setObjectName(QStringLiteral("functionRow"));
        auto* rowLayout = new QHBoxLayout(row.frame);
        rowLayout->setContentsMargins(8, 2, 4, 2);
        row.label = new QLabel(row.frame);
        rowLayout->addWidget(row.label);
        if (definition.control == RowControl::Combo) {
            row.combo = new QComboBox(row.frame);
            row.combo->setObjectName(QStringLiteral("functionRowCombo%1").arg(row.category));
            row.combo->setMinimumWidth(180);
            rowLayout->addWidget(row.combo, 1);
            const int category = row.category;
            // The lambda captures the category, not the Row, because rows_ still grows and may
            // move its elements; it looks the row up when fired. activated reports user choices,
            // showing_ guards the rest, and the item's data rather than its index goes to the
            // controller.
            connect(row.combo, &QComboBox::activated, this, [this, category](int index) {
                const Row* target = nullptr;
                for (const Row& r : rows_) {
                    if (r.category == category)
                        target = &r;
                }
                if (showing_ || target == nullptr || index < 0)
                    return;
                Show(page_.ChooseItem(category, target->combo->itemData(index).toInt()));
            });
        } else {
            row.toggle = new QPushButton(row.frame);
            row.toggle->setObjectName(QStringLiteral("functionRowToggle%1").arg(row.category));
            row.toggle->setCheckable(true);
            rowLayout->addStretch(1);
            rowLayout->addWidget(row.toggle);
        }
        panelLayout->addWidget(row.frame);
        rows_.push_back(row);
    }
    // The toggles are connected in a second pass, after rows_ is complete. They also look rows up
    // by category, so no pointer into the vector is kept.
    for (const Row& row : rows_) {
        if (row.toggle != nullptr) {
            const int category = row.category;
            connect(row.toggle, &QPushButton::clicked, this, [this, category] {
                for (const Row& r : rows_) {
                    if (r.category == category)
                        ToggleClicked(r);
                }
            });
        }
    }
    keyboardPanel_ = BuildKeyboardPanel();
    firePanel_ = BuildFirePanel();
    panelLayout->addWidget(keyboardPanel_);
    panelLayout->addWidget(firePanel_);
    panelLayout->addStretch(1);
    layout->addWidget(panel_, 1);
    return column;
}

QFrame* ButtonPageView::BuildKeyboardPanel() {
    auto* frame = new QFrame(panel_);
    frame->setObjectName(QStringLiteral("keyboardPanel"));
    auto* layout = new QVBoxLayout(frame);
    auto* titleRow = new QHBoxLayout;
    keyboardTitle_ = new QLabel(frame);
    keyboardClose_ = ImageButton(skin_, QStringLiteral("btn_close.png"),
                                 QStringLiteral("keyboardCloseButton"), frame);
    titleRow->addWidget(keyboardTitle_, 1);
    titleRow->addWidget(keyboardClose_);
    layout->addLayout(titleRow);
    captureEdit_ = new KeyCaptureEdit(frame);
    layout->addWidget(captureEdit_);
    auto* toggles = new QHBoxLayout;
    // Each toggle keeps its bit in modifierToggles_ so that ShowPanel can check it from the
    // panel's modifier bits. toggled fires on those programmatic changes too, hence the showing_
    // check.
    const std::pair<const char*, ModifierToggle> names[] = {
        {"Ctrl", kToggleCtrl}, {"Win", kToggleWin}, {"Alt", kToggleAlt}, {"Shift", kToggleShift}};
    for (const auto& [name, bit] : names) {
        auto* toggle = new QPushButton(QString::fromLatin1(name), frame);
        toggle->setObjectName(QStringLiteral("modifierToggle%1").arg(QLatin1String(name)));
        toggle->setCheckable(true);
        toggles->addWidget(toggle);
        modifierToggles_.push_back({toggle, bit});
        const ModifierToggle which = bit;
        connect(toggle, &QPushButton::toggled, this, [this, which](bool on) {
            if (!showing_)
                page_.SetModifier(which, on);
        });
    }
    layout->addLayout(toggles);
    keyboardOk_ = new QPushButton(frame);
    keyboardOk_->setObjectName(QStringLiteral("keyboardOkButton"));
    layout->addWidget(keyboardOk_, 0, Qt::AlignRight);

    // Starting a capture clears the edit, so the captured keys replace the old text. A key is
    // shown only when the controller returns a text for it.
    captureEdit_->onCaptureStarted = [this] {
        page_.StartCapture();
        captureEdit_->clear();
    };
    captureEdit_->onCaptureStopped = [this] { page_.StopCapture(); };
    captureEdit_->onKey = [this](const KeyEvent& key) {
        if (const std::optional<std::u16string> text = page_.CaptureKey(key))
            captureEdit_->setText(Q(*text));
    };
    // Closing a sub-panel only redraws the panel; no update or effects go to the sink.
    connect(keyboardClose_, &QToolButton::clicked, this, [this] {
        page_.CloseSubPanels();
        ShowPanel(page_.Panel());
    });
    connect(keyboardOk_, &QPushButton::clicked, this, [this] { Show(page_.ConfirmKeyboard()); });
    return frame;
}

QFrame* ButtonPageView::BuildFirePanel() {
    auto* frame = new QFrame(panel_);
    frame->setObjectName(QStringLiteral("firePanel"));
    auto* layout = new QGridLayout(frame);
    fireTitle_ = new QLabel(frame);
    fireClose_ = ImageButton(skin_, QStringLiteral("btn_close.png"),
                             QStringLiteral("fireCloseButton"), frame);
    layout->addWidget(fireTitle_, 0, 0, 1, 2);
    layout->addWidget(fireClose_, 0, 2, Qt::AlignRight);
    fireSecondLabel_ = new QLabel(frame);
    fireSecond_ = new QLineEdit(frame);
    fireSecond_->setObjectName(QStringLiteral("fireSecondEdit"));
    fireFirstLabel_ = new QLabel(frame);
    fireFirst_ = new QLineEdit(frame);
    fireFirst_->setObjectName(QStringLiteral("fireFirstEdit"));
    fireUnit_ = new QLabel(frame);
    for (QLineEdit* edit : {fireSecond_, fireFirst_}) {
        edit->setValidator(new QIntValidator(0, 99999, edit));
        edit->setMaximumWidth(70);
    }
    layout->addWidget(fireSecondLabel_, 1, 0);
    layout->addWidget(fireSecond_, 1, 1);
    layout->addWidget(fireFirstLabel_, 2, 0);
    layout->addWidget(fireFirst_, 2, 1);
    layout->addWidget(fireUnit_, 2, 2);
    fireOk_ = new QPushButton(frame);
    fireOk_->setObjectName(QStringLiteral("fireOkButton"));
    layout->addWidget(fireOk_, 3, 2, Qt::AlignRight);

    // The second parameter is bounded at each edit; the edit is rewritten only when the controller
    // returns a bounded text.
    connect(fireSecond_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto bounded = page_.EditFireSecond(text.toStdU16String()))
            fireSecond_->setText(Q(*bounded));
    });
    // The first parameter's lower bound (5) is applied when the edit is committed, not
    // at each key: bounded digit by digit, "40" would become "5" and then "50", and no
    // value from 10 to 49 could be typed.
    connect(fireFirst_, &QLineEdit::editingFinished, this, [this] {
        if (const auto bounded = page_.EditFireFirst(fireFirst_->text().toStdU16String()))
            fireFirst_->setText(Q(*bounded));
    });
    connect(fireClose_, &QToolButton::clicked, this, [this] {
        page_.CloseSubPanels();
        ShowPanel(page_.Panel());
    });
    // The first field is handed to the controller once more just before confirming, so ConfirmFire
    // works from the text as it stands.
    connect(fireOk_, &QPushButton::clicked, this, [this] {
        page_.EditFireFirst(fireFirst_->text().toStdU16String());
        Show(page_.ConfirmFire());
    });
    return frame;
}

QString ButtonPageView::Text(int number) const {
    return ui::Text(texts_, number);
}

// Sets every caption from the text table; row labels are realigned afterwards, since their widths
// depend on the texts.
void ButtonPageView::SetAllTexts() {
    keyHeader_->setText(Text(kTextKeyHeader));
    panelHeader_->setText(Text(kTextPanelHeader));
    resetAll_->setText(Text(kTextResetAll));
    resetButton_->setToolTip(Text(kTextResetButtonTip));
    for (Row& row : rows_) {
        row.label->setText(Text(row.labelText));
        if (row.toggle != nullptr)
            row.toggle->setText(Text(kTextToggleCaption));
    }
    AlignRowLabels();
    keyboardTitle_->setText(Text(kTextKeyboardRow));
    keyboardClose_->setToolTip(Text(kTextCloseTip));
    captureEdit_->setPlaceholderText(Text(kTextCaptureHint));
    keyboardOk_->setText(Text(kTextOk));
    fireTitle_->setText(Text(kTextFireRow));
    fireClose_->setToolTip(Text(kTextCloseTip));
    fireSecondLabel_->setText(Text(kTextFireSecond));
    fireFirstLabel_->setText(Text(kTextFireFirst));
    fireUnit_->setText(Text(kTextFireUnit));
    fireOk_->setText(Text(kTextOk));
    // Row items, the key list and the picture's names are texts too.
    if (!page_.KeyList().empty())
        Refresh();
}

// The controller refreshes first so ShowKeyList rebuilds from its new items. The update is shown
// after the rows exist, so its selection can find them.
void ButtonPageView::Refresh() {
    const ButtonPageUpdate update = page_.Refresh();
    ShowKeyList();
    Show(update);
}

// The row controls line up after the longest label, measured in the font the labels
// have now (the window's text size reaches them when they are first shown).
void ButtonPageView::AlignRowLabels() {
    // The width is the widest text advance plus twice the margin. For example, labels of 60 and 84
    // px with a margin of 2 make every label 88 px. ensurePolished applies the style sheet's font
    // before measuring.
    int labelWidth = 0;
    for (Row& row : rows_) {
        row.label->ensurePolished();
        labelWidth =
            std::max(labelWidth, row.label->fontMetrics().horizontalAdvance(row.label->text()) +
                                     2 * row.label->margin());
    }
    for (Row& row : rows_)
        row.label->setFixedWidth(labelWidth);
}

void ButtonPageView::showEvent(QShowEvent* event) {
    PageView::showEvent(event);
    AlignRowLabels();
    // The macro row lists the macros as they are now (the macro editor may have changed them).
    ShowPanel(page_.Panel());
}

// The key list and the hotspots afresh from the controller's items and the description.
void ButtonPageView::ShowKeyList() {
    // Blocking the list's signals keeps clear() and the new rows from running KeySelected.
    const QSignalBlocker block(keyList_);
    keyList_->clear();
    for (const KeyListItem& item : page_.KeyList()) {
        auto* row = new QTreeWidgetItem(keyList_, QStringList{Q(item.name), Q(item.description)});
        row->setData(0, kKeyRole, item.keyValue);
    }
    const DeviceDescription description = CurrentDescription(pages_);
    std::vector<MousePictureView::Hotspot> hotspots;
    for (const ButtonDefinition& button : description.buttons) {
        const KeyListItem* item = page_.FindKey(button.keyValue);
        // A button with no matching key list item still gets a hotspot, with an empty name.
        hotspots.push_back({item ? Q(item->name) : QString(), button.keyValue, button.hotspot.x1,
                            button.hotspot.x2, button.hotspot.y, button.direction});
    }
    picture_->SetHotspots(std::move(hotspots));
    // When the description names no picture, the view gets an empty pixmap.
    picture_->SetPicture(description.picture ? skin_.Pixmap(Q(*description.picture)) : QPixmap());
}

void ButtonPageView::Show(const ButtonPageUpdate& update) {
    // Only the description column of rows whose stored key value matches is rewritten; no rows are
    // added or removed here.
    for (const KeyListItem& changed : update.changedItems) {
        for (int i = 0; i < keyList_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = keyList_->topLevelItem(i);
            if (row->data(0, kKeyRole).toInt() == changed.keyValue)
                row->setText(1, Q(changed.description));
        }
    }
    if (update.selectKey)
        SelectInControls(*update.selectKey);
    // The panel is redrawn after the selection, and the effects go to the sink last.
    ShowPanel(update.panel);
    sink_.Apply(update.effects);
}

// Every row with that key value is selected while signals are blocked, so this never loops back
// through KeySelected to the controller. The picture is given the same key.
void ButtonPageView::SelectInControls(int keyValue) {
    const QSignalBlocker block(keyList_);
    keyList_->clearSelection();
    for (int i = 0; i < keyList_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = keyList_->topLevelItem(i);
        if (row->data(0, kKeyRole).toInt() == keyValue) {
            row->setSelected(true);
            keyList_->setCurrentItem(row);
        }
    }
    picture_->Select(keyValue);
}

// An empty selection goes to the controller as nullopt.
void ButtonPageView::KeySelected() {
    const QList<QTreeWidgetItem*> selected = keyList_->selectedItems();
    if (selected.isEmpty()) {
        Show(page_.SelectButton(std::nullopt));
        return;
    }
    Show(page_.SelectButton(selected.front()->data(0, kKeyRole).toInt()));
}

// The keyboard and fire toggles open their sub-panels, and the disabled toggle disables the
// button, all through the controller. Any other category only redraws the panel as it stands.
void ButtonPageView::ToggleClicked(const Row& row) {
    if (showing_)
        return;
    switch (row.category) {
        case kCategoryKeyboard:
            Show(page_.OpenKeyboardPanel());
            break;
        case kCategoryFire:
            Show(page_.OpenFirePanel());
            break;
        case kCategoryDisabled:
            Show(page_.Disable());
            break;
        default:
            ShowPanel(page_.Panel());
            break;
    }
}

// showing_ stays true for the whole method, so the combo, toggle and modifier signals raised by
// setting controls are ignored. Only rows up to the shorter of rows_ and the controller's
// definitions are updated.
void ButtonPageView::ShowPanel(const ButtonPanel& panel) {
    showing_ = true;
    panel_->setEnabled(panel.expanded);
    panelTitle_->setText(Q(panel.title));
    const std::vector<FunctionRow> definitions = page_.Rows();
    for (std::size_t i = 0; i < rows_.size() && i < definitions.size(); ++i) {
        Row& row = rows_[i];
        // Row i is marked when it equals checkedRow. The checked property and a per-frame style
        // sheet draw its left bar.
        const bool checked = int(i) == panel.checkedRow;
        row.frame->setProperty("checked", checked);
        row.frame->setStyleSheet(checked ? QStringLiteral("#functionRow { border-left: 3px solid "
                                                          "palette(highlight); }")
                                         : QString());
        if (row.combo != nullptr) {
            const QSignalBlocker block(row.combo);
            row.combo->clear();
            for (const RowItem& item : definitions[i].items)
                row.combo->addItem(Q(item.text), item.data);
            // A row with no entry in panel.selected gets -1, which leaves its combo with no
            // current item.
            const int selected = i < panel.selected.size() ? panel.selected[i] : -1;
            row.combo->setCurrentIndex(selected);
        } else {
            const bool open = (row.category == kCategoryKeyboard && panel.keyboardOpen) ||
                              (row.category == kCategoryFire && panel.fireOpen);
            // A toggle shows pressed when its row is checked or its sub-panel is open.
            row.toggle->setChecked(checked || open);
        }
    }
    keyboardPanel_->setVisible(panel.keyboardOpen);
    firePanel_->setVisible(panel.fireOpen);
    if (panel.keyboardOpen) {
        // The capture text is set only when it differs, so redraws while a capture is typed do not
        // reset the edit.
        if (captureEdit_->text() != Q(panel.captureText))
            captureEdit_->setText(Q(panel.captureText));
        for (auto& [toggle, bit] : modifierToggles_)
            toggle->setChecked((panel.modifierBits & bit) != 0);
    }
    if (panel.fireOpen) {
        // Both fire fields are rewritten from the panel on every redraw while the fire sub-panel
        // is open.
        fireSecond_->setText(Q(panel.fireSecondText));
        fireFirst_->setText(Q(panel.fireFirstText));
    }
    showing_ = false;
}

}  // namespace quillora::ui
