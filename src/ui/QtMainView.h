#pragma once

// The worker's view of the desktop window. The worker calls from its own thread; each
// call is copied and queued onto the window thread, where `target` (the window's own
// MainView) carries it out. Nothing here blocks or touches a widget off that thread.
// The worker must be stopped before `context` is destroyed; calls still queued then are
// dropped with it.

#include <QObject>

#include "app/MainView.h"

namespace quillora::ui {

class QtMainView final : public MainView {
  public:
    // `context` lives on the window thread; `target` must live as long as it.
    QtMainView(QObject& context, MainView& target);
    // Without a target yet: give it with SetTarget before the worker starts.
    explicit QtMainView(QObject& context);
    void SetTarget(MainView& target) { target_ = &target; }

    void SetAllTilesOffline() override;
    void SetTileState(int deviceType, int linkKind, int online) override;
    void SetTileVersion(int deviceType, const std::u16string& version) override;
    void SetTileBattery(int deviceType, int first, int second) override;
    void SelectTile(int deviceType) override;
    void ShowLayout(DeviceLayout layout) override;
    void SetPanelText(int textNumber) override;
    void SetBattery(int first, int second) override;
    void LeaveSettingsPage() override;
    void CloseTransientWindows() override;
    void DescriptionLoaded() override;
    void RefreshPages(unsigned pages) override;
    void ConfigureDpiSlider(int positions, int stepMode, const std::u16string& minText,
                            const std::u16string& maxText) override;
    void ShowDpiLevelCount(int count) override;
    void SelectDpiLevel(int level, int sliderPosition) override;
    void ShowDpiNotice(int dpi) override;
    void SetAppUpdateStatus(const std::u16string& label, bool updateEnabled) override;
    void SetFirmwareUpdateStatus(const std::u16string& label, bool upgradeEnabled) override;
    void PostVersionNotice(VersionNotice kind) override;
    void PostDownloadProgress(int percent) override;
    void ShowUpgradeProgress(int percent, int textNumber) override;
    void CloseUpgradeProgress() override;
    void EndProgram(int exitCode) override;

  private:
    template <typename Call>
    void Queue(Call call);

    QObject* context_;
    MainView* target_ = nullptr;
};

}  // namespace quillora::ui
