/*
 * Builds and drives the main window. The constructor assembles a title bar, a state panel, a tab
 * bar and a page stack whose index 0 is the home page, then fills the texts, shows the home page
 * and scales to the current height. Tab changes pass through ShowTabPage, which shows the page
 * registered in pageOf_ for the tab's id, or a shared blank page. The settings page is laid over
 * this by ShowSettingsPage and undone by LeaveSettingsPage, which reads settingsShowing_,
 * deviceEntered_ and tabBeforeSettings_. Every resize recomputes the scale from the height, an
 * event filter makes the frameless title bar move and maximise the window, and a close is only
 * passed on as a signal.
 */
#include "ui/DeviceMainDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "app/Trace.h"
#include "ui/BatteryIndicator.h"
#include "ui/DeviceListWidget.h"
#include "ui/PopupRegistry.h"
#include "ui/SkinImages.h"
#include "ui/Texts.h"

// A resource file in a static library is registered only when asked for by name, and
// that cannot be done inside a namespace.
static void InitialiseUiResources() {
    // Registers the resource file built from "ui", so ApplyDarkTheme can then open
    // ":/quillora/dark.qss".
    Q_INIT_RESOURCE(ui);
}

namespace quillora::ui {
namespace {

// Sizes at the design height; each is multiplied by the scale.
constexpr int kTitleBarHeight = 64;
constexpr int kStatePanelHeight = 48;
constexpr int kTabBarHeight = 56;
constexpr int kFrameButtonWidth = 40;  // one frame of the sysbtn strips
constexpr int kFrameButtonHeight = 32;
constexpr int kGlyphFontPixels = 18;
constexpr int kArrowWidth = 40;  // a frame of "img_btn_pre.png" and "img_btn_next.png"
constexpr int kArrowHeight = 72;
constexpr int kBodyFontPixels = 14;
constexpr int kTitleFontPixels = 20;
constexpr int kNoticeFontPixels = 22;

// Rounds to the nearest pixel and never returns less than 1. For example, 64 at scale 0.5 gives
// 32, while 18 at scale 0.02 gives 0.36, which rounds to 0 and is raised to 1.
int Scaled(int size, double scale) {
    return std::max(1, int(std::lround(size * scale)));
}

}  // namespace

void ApplyDarkTheme() {
    InitialiseUiResources();
    QFile sheet(QStringLiteral(":/quillora/dark.qss"));
    // If the sheet cannot be opened, the application keeps whatever style sheet it had, and
    // nothing is reported.
    if (sheet.open(QIODevice::ReadOnly)) {
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
}

DeviceMainDlg::DeviceMainDlg(const InterfaceTexts& texts, const SkinImages& skin,
                             const QString& productKeyName, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      texts_(texts),
      skin_(skin),
      productKeyName_(productKeyName),
      popups_(new PopupRegistry(this)) {
    setObjectName(QStringLiteral("deviceMainDlg"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(productKeyName_);
    setWindowIcon(skin_.Icon(QStringLiteral("DeviceDriver.ico")));
    background_ = skin_.Pixmap(QStringLiteral("main_bkg.png"));
    // Half the design size (650 x 394) is the smallest the window may become, which keeps Scale()
    // at 0.5 or above.
    setMinimumSize(kDesignWidth / 2, kDesignHeight / 2);
    resize(kDesignWidth, kDesignHeight);

    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QStringLiteral("pageTabBar"));
    tabBar_->setExpanding(false);
    tabBar_->setDrawBase(false);
    // Each tab stores its item id as tab data, because indexes and ids differ: there is no id 6,
    // so index 5 carries id 7. Captions stay empty here and are filled by SetAllTexts.
    for (const TabItem& item : kTabItems) {
        const int index = tabBar_->addTab(skin_.TabIcon(QString::fromLatin1(item.icon)), QString());
        tabBar_->setTabData(index, item.id);
    }
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("pageStackedWidget"));
    pages_->addWidget(BuildHomePage());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildTitleBar());
    layout->addWidget(BuildStatePanel());
    layout->addWidget(tabBar_, 0, Qt::AlignHCenter);
    layout->addWidget(pages_, 1);

    // A negative index, which arrives when no tab is current, is ignored. Listeners of tabSelected
    // receive page ids, not tab indexes.
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0) {
            const int pageId = tabBar_->tabData(index).toInt();
            ShowTabPage(pageId);
            emit tabSelected(pageId);
        }
    });

    // These calls need the widgets built above: SetAllTexts touches every label and the tab bar,
    // and ShowHomePage reads deviceList_ through RefreshHomeState.
    SetAllTexts();
    ShowHomePage();
    // The scaled heights and fonts are set at once, so they exist before any resize event arrives.
    ApplyScale();
}

DeviceMainDlg::~DeviceMainDlg() = default;

// Parents the button to titleBar_, so BuildTitleBar must set titleBar_ before calling this. The
// skin's picture is used when it exists; otherwise the glyph is shown as text.
QToolButton* DeviceMainDlg::FrameButton(const char* objectName, const char* image,
                                        const QString& glyph) {
    auto* button = new QToolButton(titleBar_);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    const QIcon icon = skin_.ButtonIcon(QString::fromLatin1(image));
    if (icon.isNull()) {
        button->setText(glyph);  // until the skin has the picture
    } else {
        button->setIcon(icon);
    }
    return button;
}

QWidget* DeviceMainDlg::BuildTitleBar() {
    titleBar_ = new QWidget(this);
    titleBar_->setObjectName(QStringLiteral("titleBarWidget"));
    titleBar_->setAttribute(Qt::WA_StyledBackground);
    // The window filters the events of the title bar, the logo and the title, so its eventFilter
    // handles dragging, double-click maximising and logo clicks.
    titleBar_->installEventFilter(this);

    logo_ = new QLabel(titleBar_);
    logo_->setObjectName(QStringLiteral("logoLabel"));
    logo_->setPixmap(skin_.Pixmap(QStringLiteral("logo.png")));
    logo_->setScaledContents(true);
    logo_->setVisible(!logo_->pixmap().isNull());
    logo_->setCursor(Qt::PointingHandCursor);
    logo_->installEventFilter(this);
    title_ = new QLabel(titleBar_);
    title_->setObjectName(QStringLiteral("titleLabel"));
    title_->installEventFilter(this);
    website_ = new QPushButton(titleBar_);
    website_->setObjectName(QStringLiteral("websiteButton"));
    website_->setFlat(true);
    website_->setCursor(Qt::PointingHandCursor);
    // websiteUrl_ is read at click time, so SetWebsiteUrl may be called after construction.
    connect(website_, &QPushButton::clicked, this, [this] {
        if (!websiteUrl_.isEmpty()) {
            QDesktopServices::openUrl(QUrl(websiteUrl_));
        }
    });

    settings_ = FrameButton("settingsButton", "sysbtn_setting.png", QStringLiteral("\u2699"));
    minimize_ = FrameButton("minimizeButton", "sysbtn_min.png", QStringLiteral("\u2013"));
    maximize_ = FrameButton("maximizeButton", "sysbtn_maximize.png", QStringLiteral("\u25a1"));
    close_ = FrameButton("closeButton", "sysbtn_close.png", QStringLiteral("\u2715"));
    connect(settings_, &QToolButton::clicked, this, &DeviceMainDlg::settingsRequested);
    connect(minimize_, &QToolButton::clicked, this, &QWidget::showMinimized);
    // Only the state changes here; the icon follows when changeEvent calls UpdateMaximizeButton.
    connect(maximize_, &QToolButton::clicked, this,
            [this] { isMaximized() ? showNormal() : showMaximized(); });
    connect(close_, &QToolButton::clicked, this, &DeviceMainDlg::closeRequested);

    // The stretch pushes the four frame buttons to the right edge. AddTitleBarButton finds
    // settings_ in this layout to insert before it.
    auto* row = new QHBoxLayout(titleBar_);
    row->setContentsMargins(20, 0, 12, 0);
    row->setSpacing(12);
    row->addWidget(logo_);
    row->addWidget(title_);
    row->addWidget(website_);
    row->addStretch();
    row->addWidget(settings_);
    row->addWidget(minimize_);
    row->addWidget(maximize_);
    row->addWidget(close_);
    return titleBar_;
}

QWidget* DeviceMainDlg::BuildStatePanel() {
    statePanel_ = new QWidget(this);
    statePanel_->setObjectName(QStringLiteral("statePanelWidget"));
    statePanel_->setAttribute(Qt::WA_StyledBackground);
    deviceState_ = new QLabel(statePanel_);
    deviceState_->setObjectName(QStringLiteral("deviceStateLabel"));
    battery_ = new BatteryIndicator(statePanel_);
    battery_->SetImages(skin_);
    profile_ = new QPushButton(statePanel_);
    profile_->setObjectName(QStringLiteral("profileButton"));
    profile_->setIcon(skin_.Icon(QStringLiteral("icon/icon_arrow_up.png")));
    restore_ = new QPushButton(statePanel_);
    restore_->setObjectName(QStringLiteral("restoreButton"));
    connect(profile_, &QPushButton::clicked, this, &DeviceMainDlg::profileRequested);
    connect(restore_, &QPushButton::clicked, this, &DeviceMainDlg::restoreDefaultsRequested);

    auto* row = new QHBoxLayout(statePanel_);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(16);
    row->addWidget(deviceState_);
    row->addWidget(battery_);
    row->addStretch();
    row->addWidget(profile_);
    row->addWidget(restore_);
    return statePanel_;
}

// The arrows, the list and the empty-state widget share one row. RefreshHomeState shows either the
// list with its arrows or the empty state, so only one of the two stretching widgets is visible at
// a time.
QWidget* DeviceMainDlg::BuildHomePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("homePageWidget"));
    previous_ = new QToolButton(page);
    previous_->setObjectName(QStringLiteral("previousButton"));
    next_ = new QToolButton(page);
    next_->setObjectName(QStringLiteral("nextButton"));
    // Unlike the title-bar buttons, these keep the fixed design icon size of one arrow frame (40 x
    // 72), and ApplyScale does not resize them.
    for (auto [button, image, glyph] : {std::tuple{previous_, "img_btn_pre.png", "\u2039"},
                                        {next_, "img_btn_next.png", "\u203a"}}) {
        button->setAutoRaise(true);
        const QIcon icon = skin_.ButtonIcon(QString::fromLatin1(image));
        if (icon.isNull()) {
            button->setText(QString::fromUtf8(glyph));
        } else {
            button->setIcon(icon);
            button->setIconSize(QSize(kArrowWidth, kArrowHeight));  // one frame of the strip
        }
    }
    deviceList_ = new DeviceListWidget(page);
    deviceList_->SetImages(skin_);
    connect(previous_, &QToolButton::clicked, deviceList_, [this] { deviceList_->Select(-1); });
    connect(next_, &QToolButton::clicked, deviceList_, [this] { deviceList_->Select(-1); });

    emptyState_ = new QWidget(page);
    emptyState_->setObjectName(QStringLiteral("emptyStateWidget"));
    noDevice_ = new QLabel(emptyState_);
    noDevice_->setObjectName(QStringLiteral("noDeviceLabel"));
    noDevice_->setAlignment(Qt::AlignCenter);
    notice_ = new QLabel(emptyState_);
    notice_->setObjectName(QStringLiteral("noticeLabel"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    auto* emptyColumn = new QVBoxLayout(emptyState_);
    emptyColumn->addStretch();
    emptyColumn->addWidget(noDevice_);
    emptyColumn->addWidget(notice_);
    emptyColumn->addStretch();

    auto* row = new QHBoxLayout;
    row->addWidget(previous_);
    row->addWidget(deviceList_, 1);
    row->addWidget(emptyState_, 1);
    row->addWidget(next_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(40, 24, 40, 40);
    column->addLayout(row, 1);
    return page;
}

// Every text is looked up again, so this may run after a language change. deviceState_ is reread
// from stateText_, the last number given to SetStateText. The profile caption is only filled while
// it is empty, so a title set by SetProfileTitle survives.
void DeviceMainDlg::SetAllTexts() {
    title_->setText(Text(texts_, 1));
    website_->setText(Text(texts_, 2));
    close_->setToolTip(Text(texts_, 5));
    minimize_->setToolTip(Text(texts_, 6));
    maximize_->setToolTip(Text(texts_, 7));
    settings_->setToolTip(Text(texts_, 11));
    deviceState_->setText(Text(texts_, stateText_));
    if (profile_->text().isEmpty()) {
        profile_->setText(Text(texts_, 61));
    }
    restore_->setText(Text(texts_, 558));
    // The tab index addresses kTabItems by position. This holds because the constructor adds
    // exactly one tab per item, in order.
    for (int index = 0; index < tabBar_->count(); ++index) {
        tabBar_->setTabText(index, Text(texts_, kTabItems[index].text));
    }
    previous_->setToolTip(Text(texts_, 85));
    next_->setToolTip(Text(texts_, 86));
    deviceList_->SetTexts(Text(texts_, 51), Text(texts_, 52), Text(texts_, 57), Text(texts_, 15));
    noDevice_->setText(Text(texts_, 50));
    notice_->setText(Text(texts_, 56));
}

void DeviceMainDlg::ShowHomePage() {
    // LeaveSettingsPage may call back into this method. It clears settingsShowing_ first, so the
    // nested call skips this branch.
    if (settingsShowing_) {
        LeaveSettingsPage();
    }
    statePanel_->hide();
    tabBar_->hide();
    // The blocker stops currentChanged, so going back to index 0 neither runs ShowTabPage nor
    // emits tabSelected; the page is set directly instead.
    const QSignalBlocker quiet(tabBar_);
    tabBar_->setCurrentIndex(0);
    pages_->setCurrentIndex(0);
    RefreshHomeState();
}

void DeviceMainDlg::ShowDevicePages(int tabIndex) {
    // Set first, so that a later LeaveSettingsPage knows it may return to a tab.
    deviceEntered_ = true;
    if (settingsShowing_) {
        LeaveSettingsPage();
    }
    statePanel_->show();
    battery_->show();
    tabBar_->show();
    // setCurrentIndex emits nothing when the index is unchanged, so the page is shown directly and
    // tabSelected is not emitted. For example, ShowDevicePages(0) right after ShowHomePage finds
    // index 0 current and calls ShowTabPage(1); since 1 is kHomePageId, this hides the panel and
    // the tab bar again.
    if (tabBar_->currentIndex() == tabIndex) {
        ShowTabPage(tabBar_->tabData(tabIndex).toInt());
    } else {
        tabBar_->setCurrentIndex(tabIndex);
    }
}

void DeviceMainDlg::ShowTabPage(int pageId) {
    // A tab change while settings show drops the settings page without LeaveSettingsPage's
    // navigation; only the two title-bar buttons come back.
    if (settingsShowing_) {
        settingsShowing_ = false;
        settings_->show();
        maximize_->show();
    }
    if (pageId == kHomePageId) {
        statePanel_->hide();
        tabBar_->hide();
        pages_->setCurrentIndex(0);
        RefreshHomeState();
        return;
    }
    statePanel_->show();
    battery_->show();
    tabBar_->show();
    // QHash::value yields nullptr for an id never added, so a tab without a registered page shows
    // the shared blank page.
    QWidget* page = pageOf_.value(pageId);
    if (page == nullptr) {
        // Made when first needed, so the stack holds only real pages until then.
        if (blankPage_ == nullptr) {
            blankPage_ = new QWidget(pages_);
            blankPage_->setObjectName(QStringLiteral("blankPageWidget"));
            pages_->addWidget(blankPage_);
        }
        page = blankPage_;
    }
    pages_->setCurrentWidget(page);
}

void DeviceMainDlg::AddPage(int pageId, QWidget* page) {
    pages_->addWidget(page);
    pageOf_.insert(pageId, page);
    // When this tab is already current, the new page replaces the one standing in for it, usually
    // the blank page, at once. While settings show, it appears at the next tab change. Adding an
    // id again replaces the map entry, but the earlier widget stays in the stack.
    if (CurrentPageId() == pageId && !settingsShowing_) {
        pages_->setCurrentWidget(page);
    }
}

QWidget* DeviceMainDlg::PageOf(int pageId) const {
    return pageOf_.value(pageId);
}

void DeviceMainDlg::SetSettingsPage(QWidget* page) {
    // The page is only stored and stacked here; it becomes visible through ShowSettingsPage.
    settingsPage_ = page;
    pages_->addWidget(page);
}

void DeviceMainDlg::ShowSettingsPage() {
    if (settingsPage_ == nullptr || settingsShowing_) {
        return;
    }
    // A hidden tab bar means the home page was showing, which is recorded as 0. LeaveSettingsPage
    // reads 0 as "go home".
    tabBeforeSettings_ = tabBar_->isHidden() ? 0 : tabBar_->currentIndex();
    settingsShowing_ = true;
    tabBar_->hide();
    battery_->hide();
    settings_->hide();
    maximize_->hide();
    pages_->setCurrentWidget(settingsPage_);
}

void DeviceMainDlg::LeaveSettingsPage() {
    if (!settingsShowing_) {
        return;
    }
    settingsShowing_ = false;
    settings_->show();
    maximize_->show();
    // Tab index 0 is the home tab, so both cases lead to ShowHomePage. For example, settings
    // opened from the DPI tab (index 2) after entering a device return to index 2.
    if (deviceEntered_ && tabBeforeSettings_ > 0) {
        ShowDevicePages(tabBeforeSettings_);
    } else {
        ShowHomePage();
    }
}

void DeviceMainDlg::SetStateText(int textNumber) {
    // The number is kept so that SetAllTexts can look it up again in another language.
    stateText_ = textNumber;
    deviceState_->setText(Text(texts_, textNumber));
}

void DeviceMainDlg::SetProfileTitle(const QString& title) {
    profile_->setText(title);
}

void DeviceMainDlg::AddTitleBarButton(QToolButton* button) {
    // The cast relies on BuildTitleBar's QHBoxLayout. Each button lands just before settings_, so
    // buttons from several calls stand left to right in call order.
    auto* row = static_cast<QHBoxLayout*>(titleBar_->layout());
    button->setParent(titleBar_);
    row->insertWidget(row->indexOf(settings_), button);
}

int DeviceMainDlg::CurrentPageId() const {
    // While settings show, the hidden tab bar still holds the tab that was current before, and
    // that tab's id is returned rather than the home id.
    if (tabBar_->isHidden() && !settingsShowing_) {
        return kHomePageId;
    }
    return tabBar_->tabData(tabBar_->currentIndex()).toInt();
}

void DeviceMainDlg::SetNoDeviceShown(bool shown) {
    noDeviceShown_ = shown;
    RefreshHomeState();
}

void DeviceMainDlg::RefreshHomeState() {
    // The list counts as empty when it has no entries or while the no-device layout is forced. The
    // arrows hide together with the list.
    const bool empty = deviceList_->Count() == 0 || noDeviceShown_;
    deviceList_->setVisible(!empty);
    emptyState_->setVisible(empty);
    previous_->setVisible(!empty);
    next_->setVisible(!empty);
}

void DeviceMainDlg::ApplyScale() {
    // The scale comes from the height only, so a wide window keeps the sizes of its height. At the
    // minimum height of 394, scale 0.5 gives 7 px body text and a 32 px title bar.
    scale_ = height() / double(kDesignHeight);
    QFont body = font();
    body.setPixelSize(Scaled(kBodyFontPixels, scale_));
    setFont(body);
    // The pages carry style sheets of their own, and a widget drawn by a style sheet
    // keeps the font it was first polished with rather than the window's: the text
    // size (and the no-device notice's larger one) reaches them through a style sheet
    // too. Setting it polishes every page again, so only when the size changes.
    const QString sheet = QStringLiteral(
                              "QWidget { font-size: %1px; }"
                              " QLabel#noDeviceLabel { font-size: %2px; }")
                              .arg(body.pixelSize())
                              .arg(Scaled(kNoticeFontPixels, scale_));
    // Comparing first means a resize that rounds to the same sizes leaves the pages untouched. For
    // example, 788 to 790 gives scale 1.0025, which still yields 14 px and 22 px.
    if (pages_->styleSheet() != sheet) {
        pages_->setStyleSheet(sheet);
    }
    QFont titleFont = body;
    titleFont.setPixelSize(Scaled(kTitleFontPixels, scale_));
    titleFont.setBold(true);
    title_->setFont(titleFont);
    titleBar_->setFixedHeight(Scaled(kTitleBarHeight, scale_));
    // The logo keeps its own size times the scale. The size is measured in device-independent
    // pixels, so a high-density pixmap is not drawn larger.
    if (const QPixmap logo = logo_->pixmap(); !logo.isNull()) {
        const QSizeF size = logo.deviceIndependentSize();
        logo_->setFixedSize(Scaled(int(size.width()), scale_), Scaled(int(size.height()), scale_));
    }
    statePanel_->setFixedHeight(Scaled(kStatePanelHeight, scale_));
    tabBar_->setFixedHeight(Scaled(kTabBarHeight, scale_));
    const QSize buttonSize(Scaled(kFrameButtonWidth, scale_), Scaled(kFrameButtonHeight, scale_));
    QFont glyphFont = body;
    glyphFont.setPixelSize(Scaled(kGlyphFontPixels, scale_));
    // The icon size equals the button size, so each frame of the strip fills its button.
    for (QToolButton* button : {settings_, minimize_, maximize_, close_}) {
        button->setFixedSize(buttonSize);
        button->setIconSize(buttonSize);
        button->setFont(glyphFont);
    }
    tabBar_->setIconSize(QSize(Scaled(24, scale_), Scaled(24, scale_)));
}

void DeviceMainDlg::UpdateMaximizeButton() {
    // Picks the restore or the maximise picture for the current state. Without a picture, any old
    // icon is cleared and a glyph is shown instead. The "maximized" property lets style-sheet
    // selectors match the state.
    const QIcon icon = skin_.ButtonIcon(isMaximized() ? QStringLiteral("sysbtn_restore.png")
                                                      : QStringLiteral("sysbtn_maximize.png"));
    if (icon.isNull()) {
        maximize_->setIcon(QIcon());
        maximize_->setText(isMaximized() ? QStringLiteral("\u2750") : QStringLiteral("\u25a1"));
    } else {
        maximize_->setIcon(icon);
    }
    maximize_->setProperty("maximized", isMaximized());
}

void DeviceMainDlg::paintEvent(QPaintEvent* event) {
    if (!painted_) {
        // The start-up measurement waits for this line.
        painted_ = true;
        Trace(TraceLevel::Info, "main window first painted");
    }
    // Without a background picture, the default painting applies. Otherwise the picture is
    // stretched over the whole widget, ignoring its aspect ratio.
    if (background_.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), background_);
}

void DeviceMainDlg::resizeEvent(QResizeEvent* event) {
    // The base handler runs first; then every size follows the new height.
    QWidget::resizeEvent(event);
    ApplyScale();
}

void DeviceMainDlg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // WindowStateChange also covers maximising and restoring done by the window manager, so the
    // button follows those as well.
    if (event->type() == QEvent::WindowStateChange) {
        UpdateMaximizeButton();
    }
}

void DeviceMainDlg::closeEvent(QCloseEvent* event) {
    // The shell hides, minimises or ends the process; the window never closes itself.
    event->ignore();
    emit closeRequested();
}

bool DeviceMainDlg::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the event. Left presses and double clicks on the logo are swallowed,
    // so they never reach the title bar's move or maximise. The About signal fires only on a
    // release inside the logo, so dragging off before releasing cancels it. Other buttons return
    // false and are not handled here.
    if (watched == logo_) {
        // A click on the logo opens the About window; pressing it neither moves nor
        // maximises the window, as the rest of the title bar does.
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            if (type == QEvent::MouseButtonRelease &&
                logo_->rect().contains(mouse->position().toPoint())) {
                emit aboutRequested();
            }
            return true;
        }
    }
    if (watched == titleBar_ || watched == title_) {
        // A left press hands the move to the window system through startSystemMove, which needs a
        // native window handle. A double click with any button toggles the maximised state.
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && windowHandle() != nullptr) {
                windowHandle()->startSystemMove();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            isMaximized() ? showNormal() : showMaximized();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillora::ui
