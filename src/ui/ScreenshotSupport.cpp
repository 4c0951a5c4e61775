/*
 * Small helpers the scenes share: waiting on the event loop, overlaying a separate window on its
 * main window's picture, and centring a dialog.
 */
#include "ui/ScreenshotSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>

namespace quillora::ui {
namespace {

constexpr int kWaitMilliseconds = 15000;

}  // namespace

bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kWaitMilliseconds) {
            return false;
        }
        // Each pass handles events for at most 20 ms, so the condition is checked often. The final
        // pass draws what the last events changed.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QApplication::processEvents();
    return true;
}

QPixmap Composite(QWidget& window, QWidget* over) {
    QApplication::processEvents();
    QPixmap shot = window.grab();
    if (over != nullptr && over->isVisible()) {
        QPainter painter(&shot);
        painter.drawPixmap(over->geometry().topLeft() - window.geometry().topLeft(), over->grab());
    }
    return shot;
}

void CentreOver(QWidget& dialog, const QWidget& window) {
    QApplication::processEvents();
    QRect frame = dialog.geometry();
    frame.moveCenter(window.geometry().center());
    dialog.move(frame.topLeft());
}

}  // namespace quillora::ui
