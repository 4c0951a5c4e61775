#pragma once

// The main window's behaviour on the window thread: what the worker asks it to show (as
// the window's own MainView; QtMainView queues the worker's calls to it), the home page
// (tiles, opening a device), the profile button and chooser, restore defaults, the
// settings button, and the effects of every page action (message boxes, the save
// indicator, the DPI notice), the update notices and the progress windows.

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "app/MainView.h"
#include "device/OpenDevice.h"
#include "formats/DeviceCatalog.h"
#include "lang/LanguageFile.h"
#include "pages/PageContext.h"
#include "pages/ProfileChooser.h"
#include "ui/PageView.h"
#include "ui/ProgressWindow.h"

namespace quillora::ui {

class AboutDlg;
class DeviceInfoPageView;
class DeviceMainDlg;
class DpiNotice;
class DpiPageDisplay;
class SaveIndicator;
class SettingsPageView;
class SkinImages;

class MainWindowController final : public QObject, public MainView, public PageEffectsSink {
    Q_OBJECT

  public:
    using OpenDevice = std::function<OpenDeviceResult(int deviceType)>;

    MainWindowController(DeviceMainDlg& window, PageContext& pages, const InterfaceTexts& texts,
                         const SkinImages& skin, OpenDevice openDevice, QObject* parent = nullptr);
    ~MainWindowController() override;

    // One tile per catalogued model, in catalogue order, all offline.
    void FillDeviceList(const DeviceCatalog& catalog);

    // The device pages of tab items 2, 3, 4 and 5 (buttons, DPI, macros, lighting): added
    // to the page stack and refreshed when the worker asks for their page.
    void AddDevicePages(const std::vector<std::pair<int /*tab id*/, PageView*>>& pages);
    // The DPI page's display of the worker's DPI calls (nothing: they are dropped).
    void SetDpiPageDisplay(DpiPageDisplay* display) { dpiDisplay_ = display; }
    void SetSettingsView(SettingsPageView* view);
    void SetDeviceInfoView(DeviceInfoPageView* view);
    // Told when a firmware upgrade starts (true) and ends (false): exit waits meanwhile.
    void SetExitBlocker(std::function<void(bool blocked)> blocker) {
        exitBlocker_ = std::move(blocker);
    }
    // An exit was asked for while the firmware upgrade runs: the upgrade window says
    // the program ends once it has finished.
    void ExitDeferred();
    // The product's web address: a copy installed by the package manager is updated by
    // it, so accepting the notice of a newer version opens the website instead.
    void SetWebsiteUrl(const QString& url) { websiteUrl_ = url; }
    // Ends the program (an installer started).
    void SetEndProgram(std::function<void(int code)> end) { endProgram_ = std::move(end); }

    // Every caption of the window, its pages and its windows, in the current language.
    void SetAllTexts();

    // The home page: open the device of tile `index`.
    void OpenTile(int index);
    // The profile button and restore defaults of the window frame.
    void ProfileButton();
    void RestoreDefaultsButton();
    // The About window, modal over the main window, with the version line of the first
    // cable interface as it is now; a second request brings the open one forward.
    void ShowAbout();
    // Carries out the chooser's requests in order.
    void CarryChooserRequests(const std::vector<ChooserRequest>& requests);

    void Apply(const PageEffects& effects) override;

    SaveIndicator& SaveIndicatorWindow() const { return *saveIndicator_; }
    DpiNotice& DpiNoticeWindow() const { return *dpiNotice_; }
    ProgressWindow* DownloadWindow() const { return download_; }
    ProgressWindow* UpgradeWindow() const { return upgrade_; }
    QWidget* Chooser() const { return chooser_; }
    AboutDlg* AboutWindow() const;
    int TileIndexOf(int deviceType) const;

    // MainView, on the window thread.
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
    QString Text(int number) const;
    void RefreshProfileTitle();
    void ShowMessages(const std::vector<PageMessage>& messages);

    DeviceMainDlg& window_;
    PageContext& pages_;
    const InterfaceTexts& texts_;
    const SkinImages& skin_;
    OpenDevice openDevice_;
    std::map<int, PageView*> devicePages_;            // by tab id
    std::map<int, std::array<bool, 2>> linksOnline_;  // by device type: cable, receiver
    DpiPageDisplay* dpiDisplay_ = nullptr;
    SettingsPageView* settingsView_ = nullptr;
    DeviceInfoPageView* deviceInfoView_ = nullptr;
    std::function<void(bool)> exitBlocker_;
    std::function<void(int)> endProgram_;
    SaveIndicator* saveIndicator_;
    DpiNotice* dpiNotice_;
    QPointer<ProgressWindow> download_;
    QPointer<ProgressWindow> upgrade_;
    QPointer<QWidget> chooser_;
    QPointer<AboutDlg> about_;
    bool upgradeRunning_ = false;
    QString websiteUrl_;
};

}  // namespace quillora::ui
