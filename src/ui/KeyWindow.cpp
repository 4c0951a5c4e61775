/*
 * Builds the macro editor's modal key window: a capture field that records the pressed key and
 * shows its name, an OK button that accepts, and a close button that rejects. ChooseKey runs the
 * dialog with exec and returns Chosen() only when it was accepted.
 */
#include "ui/KeyWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/KeyCaptureEdit.h"
#include "ui/Texts.h"

namespace quillora::ui {
namespace {

constexpr int kTextCloseTip = 5;
constexpr int kTextOk = 22;
constexpr int kTextPressAKey = 103;

}  // namespace

KeyWindow::KeyWindow(const InterfaceTexts& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("keyWindowDialog"));
    setModal(true);
    setWindowTitle(Text(texts, kTextPressAKey));
    setStyleSheet(QStringLiteral(
        "QDialog#keyWindowDialog { background: #1c1d21; border: 1px solid #3a3c44; }"
        "QLabel { color: #d8d8d8; }"
        "QLineEdit { background: #2a2c33; color: #ffffff; border: 1px solid #4a4d57;"
        " padding: 4px; }"
        "QPushButton { background: #22cce2; color: #0e0f11; border: none; border-radius: 4px;"
        " padding: 6px 18px; }"
        "QPushButton:hover { background: #5cdeee; }"
        "QToolButton { color: #d8d8d8; background: transparent; border: none; }"));

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("keyWindowCloseToolButton"));
    close->setText(QStringLiteral("\u2715"));
    close->setToolTip(Text(texts, kTextCloseTip));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    auto* label = new QLabel(Text(texts, kTextPressAKey), this);
    label->setObjectName(QStringLiteral("keyWindowLabel"));

    edit_ = new KeyCaptureEdit(this);
    edit_->setObjectName(QStringLiteral("keyWindowKeyCaptureEdit"));
    // Only a press that carries a name is kept: an event with direction 0 and a non-empty name
    // overwrites chosen_, so a second key replaces the first. Releases and nameless keys leave
    // both the field and the choice as they were.
    edit_->onKey = [this](const KeyEvent& event) {
        if (event.direction != 0 || event.name.empty()) {
            return;  // the key's press names it; its release changes nothing
        }
        chosen_ = event;
        edit_->setText(QString::fromStdU16String(event.name));
    };

    auto* ok = new QPushButton(Text(texts, kTextOk), this);
    ok->setObjectName(QStringLiteral("keyWindowOkPushButton"));
    ok->setFocusPolicy(Qt::NoFocus);  // the keyboard belongs to the capture field
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(label, 1);
    top->addWidget(close);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(edit_, 1);
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 10, 16);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addLayout(bottom);
    // As tall as its two rows: a taller window would stand empty under the field.
    setFixedSize(360, layout->sizeHint().height());
    // The field starts with the focus, so the first key pressed after the window opens is captured
    // without a click.
    edit_->setFocus();
}

std::optional<KeyEvent> KeyWindow::ChooseKey(const InterfaceTexts& texts, QWidget* parent) {
    KeyWindow window(texts, parent);
    // Any result other than Accepted, such as a reject from the close button, returns nothing,
    // even when a key was already shown in the field.
    if (window.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The optional is returned as it stands, so pressing OK before any key was pressed gives
    // nullopt.
    return window.Chosen();
}

}  // namespace quillora::ui
