/*
 * Hosts a ProfileChooser in a pop-up list: list clicks, name edits and the two buttons become
 * chooser calls, and Handle applies the ChooserEvent each returns by refilling the list, passing
 * requests to carry_ and closing. Fill rebuilds the list from the chooser's entries with filling_
 * set, so the itemChanged signals it causes are not taken as name edits. Hiding, including a click
 * outside the pop-up, is reported to the chooser unless it already counts itself closed.
 */
#include "ui/ProfileChooserPopup.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillora::ui {
namespace {

constexpr int kAboveTop = 210;
constexpr int kGapAbove = 5;
constexpr int kMinimumWidth = 240;     // room for two profile names and both buttons
constexpr int kWindowEdgeMargin = 24;  // the state panel's own margin, so the edges line up

QString Qt16(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

ProfileChooserPopup::ProfileChooserPopup(const PageContext& context, Carry carry, QWidget* parent)
    : QWidget(parent, Qt::Popup),
      chooser_(context),
      carry_(std::move(carry)),
      list_(new QListWidget(this)),
      import_(new QPushButton(Qt16(context.text(kTextImportButton)), this)),
      export_(new QPushButton(Qt16(context.text(kTextExportButton)), this)) {
    setObjectName(QStringLiteral("profileChooser"));
    setWindowTitle(QStringLiteral("ProfileDlg"));
    setAttribute(Qt::WA_StyledBackground);
    // Closing deletes the pop-up, so no pointer to it may be kept after Handle or a click
    // elsewhere has closed it.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(
        QStringLiteral("#profileChooser { background-color: #1a1a1a; border: 1px solid #34373d; }"
                       "QListWidget { outline: 0; }"
                       "QListWidget::item { padding: 5px 8px; background: transparent; }"
                       "QListWidget::item:selected { background: #22cce2; color: #0e0f11; }"));
    list_->setObjectName(QStringLiteral("profileList"));
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    import_->setObjectName(QStringLiteral("profileImportButton"));
    export_->setObjectName(QStringLiteral("profileExportButton"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(import_);
    buttons->addWidget(export_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 7);
    column->addWidget(list_, 1);
    column->addLayout(buttons);
    Fill();

    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Handle(chooser_.ClickEntry(list_->row(item))); });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!filling_) {
            Handle(chooser_.EditEntry(list_->row(item), item->text().toStdU16String()));
        }
    });
    connect(import_, &QPushButton::clicked, this, [this] { Handle(chooser_.PressImport()); });
    connect(export_, &QPushButton::clicked, this, [this] { Handle(chooser_.PressExport()); });
}

void ProfileChooserPopup::Fill() {
    filling_ = true;
    list_->clear();
    for (const ChooserEntry& entry : chooser_.Entries()) {
        auto* item = new QListWidgetItem(Qt16(entry.displayName), list_);
        // The row number, not this stored profile, is what the chooser calls are given, so the
        // list's rows must stay in the order of Entries().
        item->setData(Qt::UserRole, entry.profile);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    list_->setCurrentRow(chooser_.SelectedIndex());
    filling_ = false;
}

void ProfileChooserPopup::ShowAbove(const QWidget& anchor) {
    const QPoint topLeft = anchor.mapToGlobal(QPoint(0, 0));
    const int height = kAboveTop - kGapAbove;
    QRect rect(topLeft.x(), topLeft.y() - kAboveTop, std::max(anchor.width(), kMinimumWidth),
               height);
    // It stays inside the main window: below the button when there is no room above
    // it, and moved left when the button is near the window's right edge.
    const QRect bounds = anchor.window()->geometry();
    if (rect.top() < bounds.top()) {
        rect.moveTop(topLeft.y() + anchor.height() + kGapAbove);
    }
    if (rect.right() > bounds.right() - kWindowEdgeMargin) {
        // Pulled left to end 24 px inside the window's right edge, but never so far that its left
        // edge passes the window's left edge.
        rect.moveRight(std::max(bounds.right() - kWindowEdgeMargin, bounds.left() + rect.width()));
    }
    setGeometry(rect);
    show();
}

void ProfileChooserPopup::Handle(const ChooserEvent& event) {
    if (event.entriesChanged) {
        // Drawn again after the edit has finished with its item.
        QMetaObject::invokeMethod(
            this, [this] { Fill(); }, Qt::QueuedConnection);
    }
    // Requests go out before any close, in the order the chooser gave them; without a carry_ they
    // are dropped.
    if (!event.requests.empty() && carry_) {
        carry_(event.requests);
    }
    if (event.close) {
        close();
    }
}

void ProfileChooserPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // close() from Handle also arrives here, so the chooser is told of a lost activation only
    // while it does not report itself closed.
    if (!chooser_.Closed()) {
        Handle(chooser_.LoseActivation());
    }
}

}  // namespace quillora::ui
