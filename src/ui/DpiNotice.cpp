/*
 * Builds the DPI notice and shows it for each new value. ShowValue updates the number and the bar,
 * places the window in the primary screen's bottom-right corner, shows it and restarts a
 * single-shot timer that hides it again; the close button hides it earlier. The window is a
 * frameless, always-on-top tool window that appears without taking focus.
 */
#include "ui/DpiNotice.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/SkinImages.h"

namespace quillora::ui {
namespace {

constexpr int kEdgeGap = 2;  // from the work area's right and bottom edges

}  // namespace

DpiNotice::DpiNotice(const SkinImages& skin, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      number_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      close_(new QToolButton(this)) {
    setObjectName(QStringLiteral("dpiNotice"));
    setStyleSheet(
        QStringLiteral("#dpiNotice { background-color: #1a1a1a; border: 1px solid #34373d; }"
                       "QProgressBar { background: #2c2f35; border: none; }"
                       "QProgressBar::chunk { background: #22cce2; }"));
    setWindowTitle(QStringLiteral("DPIMsgDlg"));
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The fixed size is what ShowValue relies on when it places the window from width() and
    // height().
    setFixedSize(300, 130);

    close_->setObjectName(QStringLiteral("dpiNoticeClose"));
    close_->setAutoRaise(true);
    const QIcon icon = skin.ButtonIcon(QStringLiteral("sysbtn_close.png"));
    if (icon.isNull()) {
        close_->setText(QStringLiteral("\u2715"));
    } else {
        close_->setIcon(icon);
        // The strip's frames are drawn for the title bar (40 x 32); at the toolkit's
        // 16-pixel icon size the cross would shrink to a speck.
        close_->setIconSize(QSize(30, 24));
    }
    connect(close_, &QToolButton::clicked, this, &QWidget::hide);

    number_->setObjectName(QStringLiteral("dpiNoticeNumber"));
    // Shows the initial value_ of 1600 until the first ShowValue.
    number_->setText(QString::number(value_));
    QFont large = number_->font();
    large.setPixelSize(40);
    large.setBold(true);
    number_->setFont(large);
    number_->setForegroundRole(QPalette::Highlight);
    auto* caption = new QLabel(QStringLiteral("DPI"), this);
    caption->setObjectName(QStringLiteral("dpiNoticeCaption"));
    bar_->setObjectName(QStringLiteral("dpiNoticeBar"));
    bar_->setRange(0, kDpiNoticeBarMaximum);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(8);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(close_);
    auto* value = new QHBoxLayout;
    value->addStretch();
    value->addWidget(number_, 0, Qt::AlignBaseline);
    value->addWidget(caption, 0, Qt::AlignBaseline);
    value->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 16);
    column->addLayout(top);
    column->addLayout(value, 1);
    column->addWidget(bar_);

    // start() restarts a running timer, so a quick series of changes keeps the notice up until 2 s
    // after the last one.
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kDpiNoticeMilliseconds);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void DpiNotice::SetCloseToolTip(const QString& text) {
    close_->setToolTip(text);
}

void DpiNotice::ShowValue(int dpi) {
    value_ = dpi;
    number_->setText(QString::number(dpi));
    // Values outside 0 to 16000 still appear in the number, but the bar stops at its ends: 20000
    // fills it and -5 empties it.
    bar_->setValue(std::clamp(dpi, 0, kDpiNoticeBarMaximum));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // right() and bottom() are the last pixels inside the area, hence the +1. For a
        // 1920-pixel-wide area starting at 0, right() is 1919, so x = 1919 - 2 - 300 + 1 = 1618,
        // leaving a 2-pixel gap. Without a primary screen, the window keeps its last position.
        move(area.right() - kEdgeGap - width() + 1, area.bottom() - kEdgeGap - height() + 1);
    }
    show();
    hideTimer_.start();
}

}  // namespace quillora::ui
