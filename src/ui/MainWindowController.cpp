/*
 * Carries out the main window's side of the worker's calls and of the window's own buttons: it
 * fills and updates the home page's device tiles, opens a device through the openDevice callback,
 * runs the profile chooser, restore defaults and the About window, and turns every PageEffects
 * into the save indicator, the DPI notice and message boxes. The constructor links the window's
 * signals to these handlers. Device pages are kept in devicePages_ by tab id, and the settings,
 * device information and DPI views are kept in their own pointers; text and refresh requests go to
 * each of them, and a null view is skipped. linksOnline_ keeps each model's cable and receiver
 * state from one tile update to the next.
 */
#include "ui/MainWindowController.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

#include "pages/DeviceInfoPage.h"
#include "pages/Profiles.h"
#include "pages/RestoreDefaults.h"
#include "pages/SettingsPage.h"
#include "ui/AboutDlg.h"
#include "ui/BatteryIndicator.h"
#include "ui/DeviceInfoPageView.h"
#include "ui/DeviceListWidget.h"
#include "ui/DeviceMainDlg.h"
#include "ui/DpiNotice.h"
#include "ui/DpiPageDisplay.h"
#include "ui/PopupRegistry.h"
#include "ui/ProfileChooserPopup.h"
#include "ui/ProgressWindow.h"
#include "ui/SaveIndicator.h"
#include "ui/SettingsPageView.h"
#include "ui/SkinImages.h"
#include "ui/SkinnedMessageBox.h"
#include "ui/Texts.h"

namespace quillora::ui {
namespace {

// Text number of the save indicator's caption, read again on each SetAllTexts.
constexpr int kTextSaving = 630;
// Index handed to ShowDevicePages whenever a device opens or the layout becomes connected, so the
// device pages always open at this index.
constexpr int kButtonPageIndex = 1;

QString Qt16(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

// The save indicator and DPI notice are children of the window, so Qt deletes them with it; the
// controller keeps only raw pointers to them.
MainWindowController::MainWindowController(DeviceMainDlg& window, PageContext& pages,
                                           const InterfaceTexts& texts, const SkinImages& skin,
                                           OpenDevice openDevice, QObject* parent)
    : QObject(parent),
      window_(window),
      pages_(pages),
      texts_(texts),
      skin_(skin),
      openDevice_(std::move(openDevice)),
      saveIndicator_(new SaveIndicator(skin, &window)),
      dpiNotice_(new DpiNotice(skin, &window)) {
    window_.Popups().Register(saveIndicator_);
    window_.Popups().Register(dpiNotice_);
    connect(window_.DeviceList(), &DeviceListWidget::deviceActivated, this,
            &MainWindowController::OpenTile);
    connect(&window_, &DeviceMainDlg::profileRequested, this, &MainWindowController::ProfileButton);
    connect(&window_, &DeviceMainDlg::restoreDefaultsRequested, this,
            &MainWindowController::RestoreDefaultsButton);
    // The settings button is wired from the window straight back to the window, with no controller
    // step in between.
    connect(&window_, &DeviceMainDlg::settingsRequested, &window_,
            &DeviceMainDlg::ShowSettingsPage);
    connect(&window_, &DeviceMainDlg::aboutRequested, this, &MainWindowController::ShowAbout);
    // At this point devicePages_ is empty and the optional views are null, so only the window, the
    // profile title and the two notices get captions; views added later get them from this
    // controller only on a later SetAllTexts.
    SetAllTexts();
}

MainWindowController::~MainWindowController() = default;

QString MainWindowController::Text(int number) const {
    return ui::Text(texts_, number);
}

// Models whose deviceType is zero or negative get no tile, so a tile's index can differ from its
// model's catalogue index; that is why tiles are looked up by device type through TileIndexOf.
// Each new tile starts offline with battery level -1, not charging.
void MainWindowController::FillDeviceList(const DeviceCatalog& catalog) {
    DeviceListWidget& list = *window_.DeviceList();
    list.Clear();
    for (const CatalogModel& model : catalog.models) {
        if (model.deviceType <= 0) {
            continue;
        }
        const int index =
            list.AddDevice(Qt16(model.name), model.deviceType, skin_.Pixmap(Qt16(model.imagePath)));
        list.SetOnline(index, false);
        list.SetBattery(index, -1, false);
    }
    window_.RefreshHomeState();
}

void MainWindowController::AddDevicePages(
    const std::vector<std::pair<int /*tab id*/, PageView*>>& pages) {
    // A repeated tab id replaces the map entry, but the page is still added to the window again.
    for (const auto& [tabId, page] : pages) {
        devicePages_[tabId] = page;
        window_.AddPage(tabId, page);
    }
}

void MainWindowController::SetSettingsView(SettingsPageView* view) {
    settingsView_ = view;
    window_.SetSettingsPage(view);
}

void MainWindowController::SetDeviceInfoView(DeviceInfoPageView* view) {
    deviceInfoView_ = view;
    // The device information view goes into the page stack under tab id 7 but not into
    // devicePages_, so its texts and refreshes go through deviceInfoView_.
    window_.AddPage(7, view);
}

void MainWindowController::SetAllTexts() {
    window_.SetAllTexts();
    RefreshProfileTitle();
    saveIndicator_->SetText(Text(kTextSaving));
    dpiNotice_->SetCloseToolTip(Text(5));
    for (const auto& [tabId, page] : devicePages_) {
        page->SetAllTexts();
    }
    if (settingsView_ != nullptr) {
        settingsView_->SetAllTexts();
    }
    if (deviceInfoView_ != nullptr) {
        deviceInfoView_->SetAllTexts();
    }
}

// about_ is a QPointer and the dialog deletes itself on close, so after it closes the pointer is
// null and the next request builds a new dialog with a freshly read version line.
void MainWindowController::ShowAbout() {
    if (about_) {
        about_->raise();
        about_->activateWindow();
        return;
    }
    const AboutDlg::Content content{Qt16(DeviceInfoPage(pages_).AboutVersionLine()), Text(2),
                                    Text(5), websiteUrl_};
    about_ = new AboutDlg(skin_, content, &window_);
    about_->setAttribute(Qt::WA_DeleteOnClose);
    // Moves the dialog so that its centre matches the main window's centre.
    QRect frame = about_->geometry();
    frame.moveCenter(window_.geometry().center());
    about_->move(frame.topLeft());
    // Modal without a nested event loop: the main window takes no input while it shows,
    // and the worker's calls to the window keep arriving.
    about_->show();
}

AboutDlg* MainWindowController::AboutWindow() const {
    return about_;
}

void MainWindowController::RefreshProfileTitle() {
    // Profile 0 shows text 61 in place of a profile title.
    if (CurrentProfile(pages_) == 0) {
        window_.SetProfileTitle(Text(61));
        return;
    }
    window_.SetProfileTitle(Qt16(Profiles(pages_).Title()));
}

int MainWindowController::TileIndexOf(int deviceType) const {
    const DeviceListWidget& list = *window_.DeviceList();
    for (int index = 0; index < list.Count(); ++index) {
        if (list.DataAt(index) == deviceType) {
            return index;
        }
    }
    // -1 when no tile carries this device type; callers pass it on to the list unchecked.
    return -1;
}

void MainWindowController::OpenTile(int index) {
    const int deviceType = window_.DeviceList()->DataAt(index);
    // A negative tile value marks a tile with no device behind it.
    if (deviceType < 0) {
        return;
    }
    const OpenDeviceResult result = openDevice_(deviceType);
    // On failure the window stays on the home page and only the result's message is shown.
    if (!result.opened) {
        SkinnedMessageBox::Show(&window_, texts_, result.messageTitle, result.messageText,
                                kMessageBoxOk);
        return;
    }
    window_.SetStateText(result.panelText);
    window_.ShowDevicePages(kButtonPageIndex);
    RefreshProfileTitle();
}

void MainWindowController::ProfileButton() {
    Profiles profiles(pages_);
    const PageEffects refused = profiles.ProfileButton();
    // When the profile button is refused, only its effects are applied and no chooser opens.
    if (refused.refused) {
        Apply(refused);
        return;
    }
    // A new chooser is built on every press; chooser_ keeps a guarded pointer to it so
    // CloseTransientWindows can close it. It is shown above the child widget named profileButton,
    // or above the whole window when no such child exists.
    auto* chooser = new ProfileChooserPopup(
        pages_,
        [this](const std::vector<ChooserRequest>& requests) { CarryChooserRequests(requests); },
        &window_);
    chooser_ = chooser;
    window_.Popups().Register(chooser);
    const QWidget* anchor = window_.findChild<QWidget*>(QStringLiteral("profileButton"));
    chooser->ShowAbove(anchor != nullptr ? *anchor : static_cast<QWidget&>(window_));
}

void MainWindowController::CarryChooserRequests(const std::vector<ChooserRequest>& requests) {
    const ProfileAction action = Profiles(pages_).Carry(requests);
    // The title is always taken from the action, but the device pages are refreshed only after an
    // import or when tasks were queued.
    window_.SetProfileTitle(Qt16(action.title));
    Apply(action.effects);
    if (action.imported || !action.effects.queuedTasks.empty()) {
        for (const auto& [tabId, page] : devicePages_) {
            page->Refresh();
        }
    }
}

void MainWindowController::RestoreDefaultsButton() {
    Apply(RestoreDefaults(pages_));
}

void MainWindowController::ShowMessages(const std::vector<PageMessage>& messages) {
    for (const PageMessage& message : messages) {
        SkinnedMessageBox::Show(&window_, texts_, message.titleText, message.messageText,
                                kMessageBoxOk);
    }
}

// Effects are shown in a fixed order: save indicator, DPI notice, then each message in turn.
void MainWindowController::Apply(const PageEffects& effects) {
    if (effects.saveIndicator) {
        saveIndicator_->ShowNow();
    }
    if (effects.dpiNotice) {
        dpiNotice_->ShowValue(*effects.dpiNotice);
    }
    ShowMessages(effects.messages);
}

void MainWindowController::SetAllTilesOffline() {
    // Clearing the link map means a later SetTileState starts with both links of that model off.
    linksOnline_.clear();
    DeviceListWidget& list = *window_.DeviceList();
    for (int index = 0; index < list.Count(); ++index) {
        list.SetOnline(index, false);
    }
}

void MainWindowController::SetTileState(int deviceType, int linkKind, int online) {
    // A model can be reached by cable and through its receiver at once: its tile is
    // online while either is, and shows the cable then, as the cable is used first.
    std::array<bool, 2>& links = linksOnline_[deviceType];
    // Example: cable on (kind 0, online 1) gives {true,false} and a wired tile; receiver on gives
    // {true,true}, still wired; cable off gives {false,true}, now wireless. With both links off,
    // the wireless mark follows the link just reported. Any kind other than 1 counts as the cable.
    links[linkKind == 1 ? 1 : 0] = online != 0;
    const int index = TileIndexOf(deviceType);
    DeviceListWidget& list = *window_.DeviceList();
    if (links[0] || links[1]) {
        list.SetWireless(index, !links[0]);
    } else {
        list.SetWireless(index, linkKind == 1);
    }
    list.SetOnline(index, links[0] || links[1]);
}

void MainWindowController::SetTileVersion(int deviceType, const std::u16string& version) {
    window_.DeviceList()->SetVersion(TileIndexOf(deviceType), Qt16(version));
}

void MainWindowController::SetTileBattery(int deviceType, int first, int second) {
    // The tile takes (level, charging).
    window_.DeviceList()->SetBattery(TileIndexOf(deviceType), first, second != 0);
}

void MainWindowController::SelectTile(int deviceType) {
    window_.DeviceList()->Select(TileIndexOf(deviceType));
}

void MainWindowController::ShowLayout(DeviceLayout layout) {
    switch (layout) {
        case DeviceLayout::NoDevice:
            window_.SetNoDeviceShown(true);
            window_.ShowHomePage();
            break;
        case DeviceLayout::DeviceList:
            window_.SetNoDeviceShown(false);
            window_.ShowHomePage();
            break;
        case DeviceLayout::Connected:
        case DeviceLayout::DevicePages:
            window_.SetNoDeviceShown(false);
            window_.ShowDevicePages(kButtonPageIndex);
            break;
    }
}

void MainWindowController::SetPanelText(int textNumber) {
    window_.SetStateText(textNumber);
}

void MainWindowController::SetBattery(int first, int second) {
    // The indicator is handed (level, charging) by the connection report and (charging,
    // level) by the device information record; the level is the value in 1..100 that is
    // not a mere flag, so a 0/1 first value with a level second is read the other way.
    const bool swapped = (first == 0 || first == 1) && second > 1;
    const int level = swapped ? second : first;
    const bool charging = swapped ? first != 0 : (second == 1);
    window_.Battery()->SetLevel(level);
    window_.Battery()->SetCharging(charging);
}

void MainWindowController::LeaveSettingsPage() {
    window_.LeaveSettingsPage();
}

void MainWindowController::CloseTransientWindows() {
    // Menus and drop-down lists first: they sit over everything else.
    for (int guard = 0; guard < 8 && QApplication::activePopupWidget() != nullptr; ++guard) {
        QApplication::activePopupWidget()->close();
    }
    if (chooser_) {
        chooser_->close();
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible()) {
            continue;
        }
        // ProgressWindow is itself a QDialog (it is accepted and rejected in the update code), so
        // these checks must come before the generic QDialog branch or progress windows would be
        // rejected too.
        if (auto* box = qobject_cast<SkinnedMessageBox*>(widget)) {
            box->done(kMessageBoxResultCancel);  // answered cancel
        } else if (qobject_cast<ProgressWindow*>(widget) != nullptr) {
            continue;  // their tasks close them
        } else if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            dialog->reject();  // the palette, the key window, a file dialog
        }
    }
    // Last, each device page ends its own transient work, such as a running macro recording.
    dpiNotice_->hide();
    for (const auto& [tabId, page] : devicePages_) {
        page->EndTransientWork();
    }
}

void MainWindowController::DescriptionLoaded() {
    const DeviceDescription description = CurrentDescription(pages_);
    const int lightingIndex = 4;
    // Tab bar index 4 is shown only when the loaded description has lighting.
    window_.TabBar()->setTabVisible(lightingIndex, description.lighting);
    RefreshPages(kRefreshProfiles | kRefreshButtons | kRefreshMacros | kRefreshDpi |
                 kRefreshLighting | kRefreshDeviceInfo);
}

void MainWindowController::RefreshPages(unsigned pages) {
    if ((pages & kRefreshProfiles) != 0) {
        RefreshProfileTitle();
    }
    const std::pair<unsigned, int> byPage[] = {
        {kRefreshButtons, 2}, {kRefreshDpi, 3}, {kRefreshMacros, 4}, {kRefreshLighting, 5}};
    for (const auto& [bit, tabId] : byPage) {
        const auto page = devicePages_.find(tabId);
        // The profiles bit refreshes every device page as well, as a profile change affects them
        // all; for example kRefreshDpi alone refreshes only tab 3.
        if ((pages & (bit | kRefreshProfiles)) != 0 && page != devicePages_.end()) {
            page->second->Refresh();
        }
    }
    if ((pages & (kRefreshDeviceInfo | kRefreshFirmwareVersion)) != 0 && deviceInfoView_) {
        deviceInfoView_->Refresh();
    }
}

void MainWindowController::ConfigureDpiSlider(int positions, int stepMode,
                                              const std::u16string& minText,
                                              const std::u16string& maxText) {
    // DPI calls made before a display is set, or with none set, are dropped.
    if (dpiDisplay_ != nullptr) {
        dpiDisplay_->ConfigureDpiSlider(positions, stepMode, minText, maxText);
    }
}

void MainWindowController::ShowDpiLevelCount(int count) {
    if (dpiDisplay_ != nullptr) {
        dpiDisplay_->ShowDpiLevelCount(count);
    }
}

void MainWindowController::SelectDpiLevel(int level, int sliderPosition) {
    if (dpiDisplay_ != nullptr) {
        dpiDisplay_->SelectDpiLevel(level, sliderPosition);
    }
}

void MainWindowController::ShowDpiNotice(int dpi) {
    // Worker-requested notices respect the description's showDpiTips, whereas a notice carried by
    // PageEffects in Apply is shown without this check.
    if (CurrentDescription(pages_).showDpiTips) {
        dpiNotice_->ShowValue(dpi);
    }
}

void MainWindowController::SetAppUpdateStatus(const std::u16string& label, bool updateEnabled) {
    if (settingsView_ != nullptr) {
        settingsView_->SetUpdateStatus(Qt16(label), updateEnabled);
    }
}

void MainWindowController::SetFirmwareUpdateStatus(const std::u16string& label,
                                                   bool upgradeEnabled) {
    if (deviceInfoView_ != nullptr) {
        deviceInfoView_->SetFirmwareStatus(Qt16(label), upgradeEnabled);
    }
}

}  // namespace quillora::ui
