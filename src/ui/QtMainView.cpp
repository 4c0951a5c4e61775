/*
 * Implements each MainView call by posting it to the event loop of context_'s thread, where it is
 * then made on the view in target_. Arguments are captured by value, strings included, so the
 * caller's copies may go away before the call runs. Built without a target, every call is silently
 * dropped.
 */
#include "ui/QtMainView.h"

#include <QMetaObject>
#include <utility>

namespace quillora::ui {

QtMainView::QtMainView(QObject& context, MainView& target) : context_(&context), target_(&target) {}

QtMainView::QtMainView(QObject& context) : context_(&context) {}

template <typename Call>
void QtMainView::Queue(Call call) {
    // The target is read when the call is posted, so the lambda holds the view pointer itself;
    // that view must outlive every call still queued.
    MainView* target = target_;
    if (target == nullptr) {
        return;
    }
    // A functor given a context object runs in that object's thread and is discarded if the object
    // is destroyed first; calls posted from one thread keep their order.
    QMetaObject::invokeMethod(
        context_, [target, call = std::move(call)] { call(*target); }, Qt::QueuedConnection);
}

void QtMainView::SetAllTilesOffline() {
    Queue([](MainView& v) { v.SetAllTilesOffline(); });
}

// Like every wrapper below it returns at once; the view sees the new state only when the event
// loop reaches the queued call, so reading the view right after still gives the old one.
void QtMainView::SetTileState(int deviceType, int linkKind, int online) {
    Queue([=](MainView& v) { v.SetTileState(deviceType, linkKind, online); });
}

void QtMainView::SetTileVersion(int deviceType, const std::u16string& version) {
    Queue([=](MainView& v) { v.SetTileVersion(deviceType, version); });
}

void QtMainView::SetTileBattery(int deviceType, int first, int second) {
    Queue([=](MainView& v) { v.SetTileBattery(deviceType, first, second); });
}

void QtMainView::SelectTile(int deviceType) {
    Queue([=](MainView& v) { v.SelectTile(deviceType); });
}

void QtMainView::ShowLayout(DeviceLayout layout) {
    Queue([=](MainView& v) { v.ShowLayout(layout); });
}

void QtMainView::SetPanelText(int textNumber) {
    Queue([=](MainView& v) { v.SetPanelText(textNumber); });
}

void QtMainView::SetBattery(int first, int second) {
    Queue([=](MainView& v) { v.SetBattery(first, second); });
}

void QtMainView::LeaveSettingsPage() {
    Queue([](MainView& v) { v.LeaveSettingsPage(); });
}

void QtMainView::CloseTransientWindows() {
    Queue([](MainView& v) { v.CloseTransientWindows(); });
}

void QtMainView::DescriptionLoaded() {
    Queue([](MainView& v) { v.DescriptionLoaded(); });
}

void QtMainView::RefreshPages(unsigned pages) {
    Queue([=](MainView& v) { v.RefreshPages(pages); });
}

void QtMainView::ConfigureDpiSlider(int positions, int stepMode, const std::u16string& minText,
                                    const std::u16string& maxText) {
    Queue([=](MainView& v) { v.ConfigureDpiSlider(positions, stepMode, minText, maxText); });
}

void QtMainView::ShowDpiLevelCount(int count) {
    Queue([=](MainView& v) { v.ShowDpiLevelCount(count); });
}

void QtMainView::SelectDpiLevel(int level, int sliderPosition) {
    Queue([=](MainView& v) { v.SelectDpiLevel(level, sliderPosition); });
}

void QtMainView::ShowDpiNotice(int dpi) {
    Queue([=](MainView& v) { v.ShowDpiNotice(dpi); });
}

void QtMainView::SetAppUpdateStatus(const std::u16string& label, bool updateEnabled) {
    Queue([=](MainView& v) { v.SetAppUpdateStatus(label, updateEnabled); });
}

void QtMainView::SetFirmwareUpdateStatus(const std::u16string& label, bool upgradeEnabled) {
    Queue([=](MainView& v) { v.SetFirmwareUpdateStatus(label, upgradeEnabled); });
}

void QtMainView::PostVersionNotice(VersionNotice kind) {
    Queue([=](MainView& v) { v.PostVersionNotice(kind); });
}

void QtMainView::PostDownloadProgress(int percent) {
    Queue([=](MainView& v) { v.PostDownloadProgress(percent); });
}

void QtMainView::ShowUpgradeProgress(int percent, int textNumber) {
    Queue([=](MainView& v) { v.ShowUpgradeProgress(percent, textNumber); });
}

void QtMainView::CloseUpgradeProgress() {
    Queue([](MainView& v) { v.CloseUpgradeProgress(); });
}

// Ending the program is queued too, so calls posted before it still reach the view first.
void QtMainView::EndProgram(int exitCode) {
    Queue([=](MainView& v) { v.EndProgram(exitCode); });
}

}  // namespace quillora::ui
