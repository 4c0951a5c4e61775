/*
 * Routes the tray icon's signals, the close button and messages from other processes to one exit
 * path, which removes the tray icon and calls the injected end-process function. The constructor
 * ties the tray's click to BringWindowBack and its exit item to RequestExit. RequestExit checks
 * the flag set by SetExitBlocked: a request made while blocked is remembered and carried out when
 * the block is lifted. The window is held through a QPointer, so each window action first checks
 * that it still exists.
 */
#include "ui/ShellController.h"

#include <cstdio>
#include <cstdlib>

#include "app/SettingsRegistry.h"
#include "app/Trace.h"
#include "ui/ExitCodes.h"
#include "ui/TrayIcon.h"

namespace quillora::ui {

void ShellController::EndProcessNow(int exitCode) {
    // fflush(nullptr) flushes every open output stream; _Exit then ends at once without atexit
    // handlers or static destructors, so anything still buffered would otherwise be lost.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

ShellController::ShellController(QWidget& window, TrayIconSeam& tray, SettingsRegistry& registry,
                                 EndProcess endProcess, QObject* parent)
    : QObject(parent),
      window_(&window),
      tray_(tray),
      registry_(registry),
      endProcess_(std::move(endProcess)) {
    connect(&tray_, &TrayIconSeam::activated, this, &ShellController::BringWindowBack);
    connect(&tray_, &TrayIconSeam::exitChosen, this, &ShellController::RequestExit);
}

void ShellController::AddTrayIcon(const QIcon& icon, const QString& productKeyName,
                                  const QString& exitText) {
    tray_.SetExitText(exitText);
    // A 300-character name shows only its first 255 characters as the tip.
    tray_.Show(icon, productKeyName.left(kMaxTrayTipLength));
}

void ShellController::SetExitText(const QString& exitText) {
    tray_.SetExitText(exitText);
}

void ShellController::CloseButtonClicked() {
    // Read each time: the settings page or another process may have changed it.
    if (registry_.ReadInt("exit_mode") != 1) {
        RequestExit();
        return;
    }
    // The QPointer turns null once the window is destroyed, and the close button then does
    // nothing.
    if (!window_) {
        return;
    }
    // The tray may be unsupported on this desktop, or the icon may not have been added yet.
    if (tray_.IsAvailable() && tray_.IsShown()) {
        window_->hide();
    } else {
        // Hidden without a tray icon, the window could only come back through a second
        // start; minimised, the task bar still has it.
        window_->showMinimized();
    }
}

void ShellController::BringWindowBack() {
    if (!window_) {
        return;
    }
    // showNormal also undoes the minimised state left by the close button's fallback.
    window_->showNormal();
    window_->raise();
    window_->activateWindow();
}

void ShellController::HandleMessage(int message, int param) {
    // Both numbers must match; 1691 with any other param is ignored.
    if (message == kMessageExit && param == kMessageExitParam) {
        RequestExit();
    } else if (message == kMessageResetTexts) {
        emit textsResetRequested();
    }
}

void ShellController::RequestExit() {
    if (exitBlocked_) {
        Trace(TraceLevel::Info, "exit deferred until the firmware write ends");
        exitPending_ = true;
        emit exitDeferred();
        return;
    }
    // Cleared before ending, so ExitPending reads false if an injected end function returns.
    exitPending_ = false;
    tray_.Remove();
    endProcess_(kExitCodeEnded);
}

void ShellController::SetExitBlocked(bool blocked) {
    exitBlocked_ = blocked;
    // Only lifting the block replays a waiting request; setting it never triggers an exit.
    if (!blocked && exitPending_) {
        RequestExit();
    }
}

}  // namespace quillora::ui
