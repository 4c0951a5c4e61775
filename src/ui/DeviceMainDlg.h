#pragma once

// The main window: a frameless window with its own title bar (logo, title, web link,
// settings, minimise, maximise and close buttons), the device state panel, the tab
// bar of the device pages and the page stack. It is laid out for 1300 x 788 and scales
// with its height. The home page holds the device list; the device pages are added to
// the stack by their own views.
//
// The window decides nothing about closing or the tray: the close button and the
// window manager's close both ask closeRequested(), and the shell decides.

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "lang/LanguageFile.h"

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QPushButton;

namespace quillora::ui {

class BatteryIndicator;
class DeviceListWidget;
class PopupRegistry;
class SkinImages;

inline constexpr int kDesignWidth = 1300;
inline constexpr int kDesignHeight = 788;

// The tab items: id, caption text, icon.
struct TabItem {
    int id;
    int text;
    const char* icon;
};
inline constexpr TabItem kTabItems[] = {
    {1, 71, "icon/tab_home.png"},  {2, 72, "icon/tab_key.png"},   {3, 73, "icon/tab_dpi.png"},
    {4, 74, "icon/tab_macro.png"}, {5, 75, "icon/tab_light.png"}, {7, 76, "icon/tab_set.png"},
};
inline constexpr int kHomePageId = 1;

class DeviceMainDlg : public QWidget {
    Q_OBJECT

  public:
    DeviceMainDlg(const InterfaceTexts& texts, const SkinImages& skin,
                  const QString& productKeyName, QWidget* parent = nullptr);
    ~DeviceMainDlg() override;

    // Every caption and tooltip, looked up again (a language change, message 2022).
    void SetAllTexts();
    // The title bar's link; an empty address opens nothing.
    void SetWebsiteUrl(const QString& url) { websiteUrl_ = url; }

    // Client height / 788, as of the last layout.
    double Scale() const { return scale_; }

    // Shows the device state panel and the tab bar with the given tab, or the home page
    // with both hidden.
    void ShowDevicePages(int tabIndex);
    void ShowHomePage();
    int CurrentPageId() const;

    // The empty-list notice follows the device list.
    void RefreshHomeState();
    // The no-device layout: the home page shows the no-device text in place of the list
    // (until the list is shown again with false).
    void SetNoDeviceShown(bool shown);
    bool NoDeviceShown() const { return noDeviceShown_; }

    // The page shown for tab item `pageId` (the home page is there from the start).
    void AddPage(int pageId, QWidget* page);
    QWidget* PageOf(int pageId) const;
    // The settings page, opened by the title bar's settings button: tab bar, battery,
    // settings and maximise buttons hide while it shows. Leaving it returns to the tab
    // that showed before when a device was entered, else to the home page.
    void SetSettingsPage(QWidget* page);
    void ShowSettingsPage();
    void LeaveSettingsPage();
    bool SettingsPageShowing() const { return settingsShowing_; }
    // A device was opened from the home page in this run.
    bool DeviceEntered() const { return deviceEntered_; }

    // The device state panel's text by number (text 50 until a device is opened).
    void SetStateText(int textNumber);
    void SetProfileTitle(const QString& title);
    // An extra button in the title bar, before the settings button.
    void AddTitleBarButton(QToolButton* button);

    QTabBar* TabBar() const { return tabBar_; }
    QPushButton* ProfileButton() const { return profile_; }
    QStackedWidget* PageStack() const { return pages_; }
    DeviceListWidget* DeviceList() const { return deviceList_; }
    BatteryIndicator* Battery() const { return battery_; }
    QLabel* DeviceStateLabel() const { return deviceState_; }
    PopupRegistry& Popups() const { return *popups_; }

  signals:
    void closeRequested();
    void settingsRequested();
    // The logo was clicked: it stands where the window menu's icon stands on other
    // desktops, so it opens the About window.
    void aboutRequested();
    void profileRequested();
    void restoreDefaultsRequested();
    void tabSelected(int pageId);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* BuildTitleBar();
    QWidget* BuildStatePanel();
    QWidget* BuildHomePage();
    QToolButton* FrameButton(const char* objectName, const char* image, const QString& glyph);
    void ApplyScale();
    void UpdateMaximizeButton();
    void ShowTabPage(int pageId);

    const InterfaceTexts& texts_;
    const SkinImages& skin_;
    QString productKeyName_;
    QString websiteUrl_;
    double scale_ = 1.0;
    QPixmap background_;    // "main_bkg.png", stretched to the client area
    bool painted_ = false;  // the first paint is traced once, for start-up timing

    QWidget* titleBar_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* title_ = nullptr;
    QPushButton* website_ = nullptr;
    QToolButton* settings_ = nullptr;
    QToolButton* minimize_ = nullptr;
    QToolButton* maximize_ = nullptr;
    QToolButton* close_ = nullptr;
    QWidget* statePanel_ = nullptr;
    QLabel* deviceState_ = nullptr;
    QPushButton* profile_ = nullptr;
    QPushButton* restore_ = nullptr;
    BatteryIndicator* battery_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    DeviceListWidget* deviceList_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QLabel* noDevice_ = nullptr;
    QLabel* notice_ = nullptr;
    PopupRegistry* popups_ = nullptr;
    QHash<int, QWidget*> pageOf_;
    QWidget* settingsPage_ = nullptr;
    QWidget* blankPage_ = nullptr;  // a tab whose page has not been added
    bool settingsShowing_ = false;
    bool deviceEntered_ = false;
    bool noDeviceShown_ = false;
    int tabBeforeSettings_ = 0;
    int stateText_ = 50;
};

// Loads the dark style sheet into the application.
void ApplyDarkTheme();

}  // namespace quillora::ui
