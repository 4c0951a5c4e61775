/*
 * Shows the device information page. It has two firmware rows (row 0 for the mouse, row 1 for the
 * receiver), each with a caption, a status and an upgrade button, plus a response-time field and a
 * restore button. Button clicks go to the page controller or to RestoreDefaults, and their effects
 * go to the sink. The response-time field is driven by the DPI controller. shown_ keeps the last
 * view shown, so SetAllTexts can tell the default captions apart from the version captions built
 * by the controller.
 */
#include "ui/DeviceInfoPageView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "pages/RestoreDefaults.h"
#include "ui/Texts.h"

namespace quillora::ui {
namespace {

constexpr int kTextResponseTime = 525;
constexpr int kTextRestoreButton = 558;
constexpr int kRowsMaximumWidth = 820;

}  // namespace

DeviceInfoPageView::DeviceInfoPageView(PageContext& pages, PageEffectsSink& sink,
                                       const InterfaceTexts& texts, QWidget* parent)
    : PageView(parent),
      pages_(pages),
      sink_(sink),
      texts_(texts),
      page_(pages),
      dpi_(pages),
      restore_(new QPushButton(this)),
      responseLabel_(new QLabel(this)),
      responseTime_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("deviceInfoPage"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(32);
    grid->setVerticalSpacing(24);
    grid->setColumnStretch(0, 1);
    for (int row = 0; row < 2; ++row) {
        Row& r = rows_[row];
        r.caption = new QLabel(this);
        r.caption->setObjectName(QStringLiteral("firmwareCaption%1").arg(row));
        r.status = new QLabel(this);
        r.status->setObjectName(QStringLiteral("firmwareStatus%1").arg(row));
        r.upgrade = new QPushButton(this);
        r.upgrade->setObjectName(QStringLiteral("upgradeButton%1").arg(row));
        // Upgrade stays disabled until ShowRows or SetFirmwareStatus enables it.
        r.upgrade->setEnabled(false);
        grid->addWidget(r.caption, row, 0);
        grid->addWidget(r.status, row, 1);
        grid->addWidget(r.upgrade, row, 2);
    }
    connect(rows_[0].upgrade, &QPushButton::clicked, this,
            [this] { sink_.Apply(page_.UpgradeMouseFirmware()); });
    connect(rows_[1].upgrade, &QPushButton::clicked, this,
            [this] { sink_.Apply(page_.UpgradeReceiverFirmware()); });

    restore_->setObjectName(QStringLiteral("deviceInfoRestoreButton"));
    connect(restore_, &QPushButton::clicked, this,
            [this] { sink_.Apply(RestoreDefaults(pages_)); });
    responseTime_->setObjectName(QStringLiteral("responseTimeEdit"));
    // The validator accepts only 0 to 999, so at most three digits reach toInt. An empty field
    // gives 0.
    responseTime_->setValidator(new QIntValidator(0, 999, responseTime_));
    responseTime_->setMaximumWidth(80);
    // textEdited fires only on user edits, not on setText, so writing a value back does not run
    // this handler again.
    connect(responseTime_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const ResponseTimeResult result = dpi_.ResponseTimeEdited(text.toInt());
        sink_.Apply(result.effects);
        if (result.writeBack) {
            // When the controller asks for it, its value replaces what the user typed.
            responseTime_->setText(QString::number(result.value));
        }
    });
    // The value is committed only when editing finishes, separately from each keystroke.
    connect(responseTime_, &QLineEdit::editingFinished, this,
            [this] { sink_.Apply(dpi_.ResponseTimeCommitted()); });

    auto* response = new QHBoxLayout;
    response->addWidget(responseLabel_);
    response->addWidget(responseTime_);
    response->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(80, 48, 80, 40);
    column->setSpacing(32);
    // The rows keep to a readable width, so a status stays near its caption.
    auto* rows = new QWidget(this);
    rows->setMaximumWidth(kRowsMaximumWidth);
    grid->setContentsMargins(0, 0, 0, 0);
    rows->setLayout(grid);
    column->addWidget(rows);
    column->addLayout(response);
    column->addWidget(restore_, 0, Qt::AlignLeft);
    column->addStretch();

    // Setting the captions here means the page shows text before the first Refresh.
    SetAllTexts();
}

void DeviceInfoPageView::ShowRows(const DeviceInfoView& view) {
    shown_ = view;
    for (int row = 0; row < 2; ++row) {
        rows_[row].caption->setText(QString::fromStdU16String(view.rows[row].caption));
        rows_[row].status->setText(QString::fromStdU16String(view.rows[row].status));
        rows_[row].upgrade->setEnabled(view.rows[row].upgradeEnabled);
    }
}

void DeviceInfoPageView::Refresh() {
    ShowRows(page_.Refresh());
    // The field's signals are blocked while the stored response time is written into it.
    const QSignalBlocker quiet(responseTime_);
    responseTime_->setText(QString::number(dpi_.Refresh().responseTime));
}

void DeviceInfoPageView::SetAllTexts() {
    for (int row = 0; row < 2; ++row) {
        rows_[row].upgrade->setText(Text(texts_, kTextUpgradeButton));
        // The default captions are used only while no version caption has been shown.
        if (shown_.rows[row].caption.empty()) {
            rows_[row].caption->setText(
                Text(texts_, row == 0 ? kTextMouseFirmwareRow : kTextReceiverFirmwareRow));
        }
    }
    restore_->setText(Text(texts_, kTextRestoreButton));
    responseLabel_->setText(Text(texts_, kTextResponseTime));
    // A non-empty row 0 caption means ShowRows has already run.
    if (!shown_.rows[0].caption.empty()) {
        // The version lines are built with the captions; the statuses stay as the
        // firmware check left them.
        const DeviceInfoView view = page_.Refresh();
        for (int row = 0; row < 2; ++row) {
            shown_.rows[row].caption = view.rows[row].caption;
            rows_[row].caption->setText(QString::fromStdU16String(view.rows[row].caption));
        }
    }
}

// Only row 0, the mouse firmware row, is changed. shown_ keeps its earlier status.
void DeviceInfoPageView::SetFirmwareStatus(const QString& status, bool upgradeEnabled) {
    rows_[0].status->setText(status);
    rows_[0].upgrade->setEnabled(upgradeEnabled);
}

}  // namespace quillora::ui
