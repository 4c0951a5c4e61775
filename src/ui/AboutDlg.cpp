/*
 * Builds the About dialog from skin pictures and a Content of texts: a row with the close button,
 * then the logo, the version line and a flat link button in one column. The close button rejects
 * the dialog. The link opens the website URL through the desktop's handler when a URL is given.
 */
#include "ui/AboutDlg.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/SkinImages.h"

namespace quillora::ui {
namespace {

// The close button and its icon both take this size.
constexpr int kCloseWidth = 40;  // one frame of the "sysbtn_close.png" strip
constexpr int kCloseHeight = 32;

}  // namespace

AboutDlg::AboutDlg(const SkinImages& skin, const Content& content, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      close_(new QToolButton(this)),
      version_(new QLabel(content.versionLine, this)),
      link_(new QPushButton(content.linkText, this)) {
    setObjectName(QStringLiteral("aboutDlg"));
    setWindowTitle(QStringLiteral("About Window"));
    setModal(true);
    // Lets the #aboutDlg style rule paint the background and border on this QDialog subclass.
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(kAboutWidth, kAboutHeight);
    setStyleSheet(QStringLiteral(
        "#aboutDlg { background-color: rgb(26, 26, 26); border: 1px solid rgb(150, 150, 150); }"
        // The window keeps its size at any scale of the main window, so do its texts.
        "#aboutVersion, #aboutLink { font-size: 16px; }"
        "#aboutLink { background: transparent; border: none; color: #22cce2; }"
        "#aboutLink:hover { color: #7ce6f3; }"));

    close_->setObjectName(QStringLiteral("aboutClose"));
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setToolTip(content.closeToolTip);
    close_->setFixedSize(kCloseWidth, kCloseHeight);
    close_->setIconSize(QSize(kCloseWidth, kCloseHeight));
    const QIcon icon = skin.ButtonIcon(QStringLiteral("sysbtn_close.png"));
    // With no skin picture the button shows a cross character instead of an icon.
    if (icon.isNull()) {
        close_->setText(QStringLiteral("\u2715"));  // until the skin has the picture
    } else {
        close_->setIcon(icon);
    }
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("aboutLogo"));
    logo->setPixmap(skin.Pixmap(QStringLiteral("logo.png")));
    logo->setAlignment(Qt::AlignCenter);
    version_->setObjectName(QStringLiteral("aboutVersion"));
    version_->setAlignment(Qt::AlignCenter);
    link_->setObjectName(QStringLiteral("aboutLink"));
    link_->setFlat(true);
    link_->setCursor(Qt::PointingHandCursor);
    // The URL is copied into the lambda, so a click does not depend on content outliving the
    // constructor; an empty URL makes the click do nothing.
    const QString url = content.websiteUrl;
    connect(link_, &QPushButton::clicked, this, [url] {
        if (!url.isEmpty()) {
            QDesktopServices::openUrl(QUrl(url));
        }
    });

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(close_);
    // Giving this as parent makes the column the dialog's layout. The stretches above and below
    // the version line hold it midway between the logo and the link.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 24);
    column->addLayout(top);
    column->addWidget(logo);
    column->addStretch();
    column->addWidget(version_);
    column->addStretch();
    column->addWidget(link_, 0, Qt::AlignHCenter);
}

// Returns the label's text, which is the versionLine the dialog was built with.
QString AboutDlg::VersionLine() const {
    return version_->text();
}

}  // namespace quillora::ui
