/*
 * Builds a fixed-size, frameless, window-modal progress dialog with a text line, a 0 to 100 bar
 * and a note label hidden until SetNote gives it text. The getters read back what the labels and
 * bar show, and Open centres the window on the main window before showing it without blocking.
 */
#include "ui/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace quillora::ui {

ProgressWindow::ProgressWindow(const QString& title, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Tool | Qt::FramelessWindowHint),
      mainWindow_(mainWindow),
      line_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      note_(new QLabel(this)) {
    setObjectName(QStringLiteral("progressWindow"));
    setStyleSheet(
        QStringLiteral("#progressWindow { background-color: #1a1a1a; border: 1px solid #34373d; }"
                       "QProgressBar { background: #2c2f35; border: none; }"
                       "QProgressBar::chunk { background: #22cce2; }"));
    setWindowTitle(title);
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(360);
    setFixedHeight(100);
    setWindowModality(Qt::WindowModal);
    line_->setObjectName(QStringLiteral("progressLine"));
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 20, 20, 20);
    column->addWidget(line_);
    column->addWidget(bar_);
    note_->setObjectName(QStringLiteral("progressNote"));
    note_->setWordWrap(true);
    note_->hide();
    column->addWidget(note_);
}

void ProgressWindow::SetNote(const QString& note) {
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    // 330 is the note's width inside the 360 px window after the 10 and 20 px side margins; the
    // height grows by the note's wrapped height plus 8 px.
    setFixedHeight(note.isEmpty() ? 100 : 100 + note_->heightForWidth(360 - 30) + 8);
}

QString ProgressWindow::Note() const {
    return note_->text();
}

void ProgressWindow::SetProgress(int percent, const QString& text) {
    // Values outside 0 to 100 are clamped here rather than left to the bar.
    bar_->setValue(std::clamp(percent, 0, 100));
    line_->setText(text);
}

int ProgressWindow::Percent() const {
    return bar_->value();
}

QString ProgressWindow::Line() const {
    return line_->text();
}

void ProgressWindow::Open() {
    if (mainWindow_ != nullptr) {
        QRect frame = geometry();
        frame.moveCenter(mainWindow_->geometry().center());
        move(frame.topLeft());
    }
    open();
}

}  // namespace quillora::ui
