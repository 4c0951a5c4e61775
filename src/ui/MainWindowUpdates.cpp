/*
 * Carries out the main window's side of updates: asking about a newer application or firmware,
 * opening and feeding the download and upgrade progress windows, and ending the program.
 * PostVersionNotice creates download_ or upgrade_ once the user accepts and tasks are queued;
 * later progress calls update them and do nothing when no window exists. upgradeRunning_ is set
 * when the upgrade window opens, and exit stays blocked until CloseUpgradeProgress clears it.
 */
#include <QDesktopServices>
#include <QUrl>

#include "app/Trace.h"
#include "pages/DeviceInfoPage.h"
#include "pages/SettingsPage.h"
#include "ui/DeviceMainDlg.h"
#include "ui/MainWindowController.h"
#include "ui/PopupRegistry.h"
#include "ui/ProgressWindow.h"
#include "ui/SkinnedMessageBox.h"
#include "update/FirmwareUpgrade.h"

// The main window's part in the updates: the notices of a newer application or
// firmware, the download and upgrade progress windows, and the end of the program.

namespace quillora::ui {
namespace {

constexpr int kTextNewVersion = 582;
constexpr int kTextUpdateQuestion = 583;
constexpr int kTextUpdateCaption = 581;
constexpr int kTextFirmwareCaption = 551;
constexpr int kTextKeepConnected = 596;
constexpr int kTextExitAfterUpgrade = 597;

QString Qt16(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// "<first character>.<last two characters>" of a version written as digits ("105" → "1.05").
QString FirmwareVersionText(const QString& version) {
    if (version.size() < 3) {
        return version;
    }
    return version.left(1) + QLatin1Char('.') + version.right(2);
}

}  // namespace

void MainWindowController::PostVersionNotice(VersionNotice kind) {
    // The versions shown are those of this one snapshot of the session.
    const DeviceState state = pages_.device.session.Snapshot();
    SkinnedMessageBox::Content question;
    question.type = kMessageBoxOkCancel;
    question.okText = Text(23);
    question.cancelText = Text(25);
    if (kind == VersionNotice::Application) {
        question.title = Text(kTextUpdateCaption);
        question.message = QStringLiteral("%1:V%2, %3")
                               .arg(Text(kTextNewVersion), Qt16(state.newestAppVersion),
                                    Text(kTextUpdateQuestion));
    } else {
        question.title = Text(kTextFirmwareCaption);
        question.message =
            QStringLiteral("%1:V%2, %3")
                .arg(Text(kTextNewVersion), FirmwareVersionText(Qt16(state.newestFirmwareVersion)),
                     Text(kTextUpdateQuestion));
    }
    // Any answer other than OK, including closing the box, ends here with nothing started.
    if (SkinnedMessageBox::Show(&window_, question) != kMessageBoxResultOk) {
        return;
    }
    if (kind == VersionNotice::Application && state.appUpdateViaWebsite) {
        // With no website address set, accepting does nothing at all.
        if (!websiteUrl_.isEmpty()) {
            QDesktopServices::openUrl(QUrl(websiteUrl_));
        }
        return;
    }
    if (kind == VersionNotice::Application) {
        const PageEffects effects = AcceptUpdateNotice(pages_);
        Apply(effects);
        if (effects.queuedTasks.empty()) {
            return;
        }
        // The download window is built once and reused, reset to 0% on each new download.
        if (!download_) {
            download_ = new ProgressWindow(QStringLiteral("UpdateProcessDlg"), &window_);
            window_.Popups().Register(download_);
        }
        download_->SetProgress(0, QString());
        download_->Open();
        return;
    }
    const PageEffects effects = DeviceInfoPage(pages_).AcceptFirmwareNotice();
    Apply(effects);
    if (effects.queuedTasks.empty()) {
        return;
    }
    // A previous upgrade window is scheduled for deletion and replaced, so each upgrade starts
    // with a new window.
    if (upgrade_) {
        upgrade_->deleteLater();
    }
    upgrade_ = new ProgressWindow(QStringLiteral("UpgradeDlg"), &window_);
    upgrade_->SetNote(Text(kTextKeepConnected));
    window_.Popups().Register(upgrade_);
    upgrade_->Open();
    // The mouse must not be cut off halfway through its firmware: exit waits.
    upgradeRunning_ = true;
    if (exitBlocker_) {
        exitBlocker_(true);
    }
}

void MainWindowController::PostDownloadProgress(int percent) {
    if (!download_) {
        return;
    }
    if (percent < 0) {
        // The window is rejected but kept, so a later download reuses it.
        download_->done(QDialog::Rejected);  // the download or its installer failed
        return;
    }
    download_->SetProgress(percent, QStringLiteral("下载文件中: %1%").arg(percent));
}

void MainWindowController::ShowUpgradeProgress(int percent, int textNumber) {
    if (!upgrade_) {
        return;
    }
    // Only the writing step gets the percentage appended, as "text: 40%"; other steps show their
    // text alone.
    const QString line = textNumber == kTextUpgradeWriting
                             ? QStringLiteral("%1: %2%").arg(Text(textNumber)).arg(percent)
                             : Text(textNumber);
    upgrade_->SetProgress(percent, line);
}

void MainWindowController::ExitDeferred() {
    if (upgrade_) {
        upgrade_->SetNote(Text(kTextKeepConnected) + QLatin1Char('\n') +
                          Text(kTextExitAfterUpgrade));
    }
}

void MainWindowController::CloseUpgradeProgress() {
    if (upgrade_) {
        upgrade_->accept();
        upgrade_->deleteLater();
    }
    // The flag makes the exit unblock happen once per upgrade, even if this is called again.
    if (upgradeRunning_) {
        upgradeRunning_ = false;
        if (exitBlocker_) {
            exitBlocker_(false);
        }
    }
}

void MainWindowController::EndProgram(int exitCode) {
    // Logged before the callback, as the callback is given the task of ending the program.
    Trace(TraceLevel::Info, "the program ends with code %d (an installer started)", exitCode);
    if (endProgram_) {
        endProgram_(exitCode);
    }
}

}  // namespace quillora::ui
