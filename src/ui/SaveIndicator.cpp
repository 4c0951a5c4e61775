/*
 * Builds a frameless, always-on-top tool window whose look comes from a style sheet keyed by
 * object names. ShowNow re-centres it on the main window and restarts a single-shot timer whose
 * timeout hides it. Repeated calls therefore keep it up until one interval after the last of them.
 */
#include "ui/SaveIndicator.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "ui/SkinImages.h"

namespace quillora::ui {

SaveIndicator::SaveIndicator(const SkinImages& skin, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("saveIndicator"));
    setStyleSheet(
        QStringLiteral("#saveIndicator { background-color: #1a1a1a; border: 1px solid #34373d; }"
                       "QProgressBar { background: #2c2f35; border: none; }"
                       "QProgressBar::chunk { background: #22cce2; }"));
    setWindowTitle(QStringLiteral("SaveWaitDlg"));
    // A plain QWidget paints its style-sheet background only with this attribute.
    // ShowWithoutActivating keeps keyboard focus on the main window while the indicator is up.
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(500, 200);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("saveIndicatorLogo"));
    logo->setPixmap(skin.Pixmap(QStringLiteral("logo.png")));
    logo->setAlignment(Qt::AlignCenter);
    text_->setObjectName(QStringLiteral("saveIndicatorText"));
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    bar_->setObjectName(QStringLiteral("saveIndicatorBar"));
    bar_->setRange(0, 0);  // running: no end to show
    bar_->setTextVisible(false);
    bar_->setFixedHeight(8);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 24, 40, 32);
    column->setSpacing(16);
    column->addWidget(logo);
    column->addWidget(text_, 1);
    column->addWidget(bar_);

    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kSaveIndicatorMilliseconds);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void SaveIndicator::SetText(const QString& text) {
    text_->setText(text);
}

QString SaveIndicator::Text() const {
    return text_->text();
}

void SaveIndicator::ShowNow() {
    bar_->reset();
    // Without a main window the indicator keeps whatever position it last had.
    if (mainWindow_ != nullptr) {
        QRect frame = geometry();
        // Only the centre moves, so the fixed 500 x 200 size is kept.
        frame.moveCenter(mainWindow_->geometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    // Starting a running timer restarts it, so the hide comes a full interval after this call.
    hideTimer_.start();
}

}  // namespace quillora::ui
