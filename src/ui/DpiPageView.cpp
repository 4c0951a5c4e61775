/*
 * Builds the DPI and performance page as two columns of widgets, with the DPI column given stretch
 * 3 and the other stretch 2. Each widget signal is routed to the DpiPage controller in page_. The
 * view copies the selection, value or slider position that the controller returns into its
 * widgets, then hands the returned effects to sink_. ShowView redraws every widget from one
 * controller view. The showing_ flag is set while it does so, and the rate, light-off and count
 * handlers ignore their signals during that time. The DpiPageDisplay calls from the worker only
 * move widgets, without calling back into the controller.
 */
#include "ui/DpiPageView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/ColourValue.h"
#include "ui/DpiLevelControl.h"
#include "ui/DpiSlider.h"
#include "ui/PageStyle.h"
#include "ui/PageTeardown.h"
#include "ui/ReportRateControl.h"
#include "ui/SkinImages.h"
#include "ui/Texts.h"

namespace quillora::ui {
namespace {

// Numbers of interface texts that SetAllTexts looks up in texts_ through Text.
constexpr int kTextDpiTitle = 250;
constexpr int kTextDpiHelp = 252;
constexpr int kTextApply = 254;
constexpr int kTextRateTitle = 255;
constexpr int kTextRateHelp = 256;
constexpr int kTextRateReset = 257;
constexpr int kTextCount = 260;
constexpr int kTextLiftOffTitle = 501;
constexpr int kTextLiftOffHelp = 502;
constexpr int kTextSensorTitle = 503;
// Eight help texts that SetAllTexts joins in this order into one sensor tooltip; it pairs each
// with the separator of the same index, so both arrays must keep eight entries.
constexpr int kSensorHelpTexts[] = {503, 505, 506, 509, 507, 508, 511, 512};
// Captions for sensorOptions_[0], [1] and [2], in that order.
constexpr int kSensorOptionTexts[] = {515, 516, 517};
constexpr int kTextLightOff = 531;
constexpr int kTextMotion = 532;
constexpr int kTextWakeUp = 533;
constexpr int kTextCloseLight = 534;
constexpr int kTextDesktopTitle = 535;
constexpr int kTextDesktopButton = 536;

// The desktop's own mouse settings, for the desktops that have a known program for them.
QStringList DesktopMouseSettings() {
    // Each entry is a program name followed by its arguments. The entries are tried in this order
    // and the first one found wins, so kcmshell6 is preferred over kcmshell5.
    const QStringList candidates[] = {
        {QStringLiteral("gnome-control-center"), QStringLiteral("mouse")},
        {QStringLiteral("kcmshell6"), QStringLiteral("kcm_mouse")},
        {QStringLiteral("kcmshell5"), QStringLiteral("kcm_mouse")},
        {QStringLiteral("xfce4-mouse-settings")},
        {QStringLiteral("cinnamon-settings"), QStringLiteral("mouse")},
        {QStringLiteral("mate-mouse-properties")},
    };
    for (const QStringList& command : candidates) {
        // findExecutable searches the PATH and returns an absolute path, or an empty string when
        // the program is absent.
        const QString program = QStandardPaths::findExecutable(command.front());
        // The found path replaces the bare name and the remaining entries stay as arguments; for
        // example {gnome-control-center, mouse} becomes {found path, mouse}.
        if (!program.isEmpty())
            return QStringList{program} + command.mid(1);
    }
    // An empty list means no known program is installed; both callers treat empty as nothing to
    // run.
    return {};
}

}  // namespace

// Both sections must be built before SetAllTexts, because it writes into their labels and buttons.
DpiPageView::DpiPageView(PageContext& pages, PageEffectsSink& sink, const InterfaceTexts& texts,
                         const SkinImages& skin, QWidget* parent)
    : PageView(parent), sink_(sink), texts_(texts), skin_(skin), page_(pages) {
    setObjectName(QStringLiteral("dpiPageView"));
    setStyleSheet(PageStyleSheet(skin));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(32);
    layout->addWidget(BuildDpiSection(), 3);
    layout->addWidget(BuildPerformanceSection(), 2);
    SetAllTexts();
}

DpiPageView::~DpiPageView() {
    DisconnectChildren(this);
}

// Each call creates a new button. QIcon shows the Active pixmap while the auto-raised button is
// under the mouse.
QToolButton* DpiPageView::HelpButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    // The help image holds two frames: normal and hover.
    QIcon icon(skin_.Frame(QStringLiteral("btn_help.png"), 2, 0));
    icon.addPixmap(skin_.Frame(QStringLiteral("btn_help.png"), 2, 1), QIcon::Active);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    return button;
}

QToolButton* DpiPageView::ResetButton(QWidget* parent, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(skin_.ButtonIcon(QStringLiteral("btn_reset.png")));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    return button;
}

QWidget* DpiPageView::BuildDpiSection() {
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    dpiTitle_ = new QLabel(section);
    dpiTitle_->setObjectName(QStringLiteral("pageSectionTitle"));
    dpiHelp_ = HelpButton(section);
    dpiReset_ = ResetButton(section, QStringLiteral("dpiResetButton"));
    titleRow->addWidget(dpiTitle_);
    titleRow->addWidget(dpiHelp_);
    titleRow->addStretch(1);
    titleRow->addWidget(dpiReset_);
    layout->addLayout(titleRow);

    // Whatever levels are added here stay only until ShowLevels clears the control and adds the
    // controller's levels.
    levels_ = new DpiLevelControl(section);
    for (const int value : {800, 1600, 2400, 3200, 6400, 26000})
        levels_->AddLevel(value, Qt::white);
    levels_->Select(0);
    layout->addWidget(levels_);

    auto* countRow = new QHBoxLayout;
    countLabel_ = new QLabel(section);
    count_ = new QComboBox(section);
    count_->setObjectName(QStringLiteral("dpiCountCombo"));
    // Item i holds count i + 1 as its data, so the handlers read itemData rather than relying on
    // the index.
    for (int i = 1; i <= kDpiMaxLevelCount; ++i)
        count_->addItem(QString::number(i), i);
    // The last index is selected, which is the largest count, kDpiMaxLevelCount.
    count_->setCurrentIndex(kDpiMaxLevelCount - 1);
    countRow->addWidget(countLabel_);
    countRow->addWidget(count_);
    countRow->addStretch(1);
    layout->addLayout(countRow);

    slider_ = new DpiSlider(section);
    layout->addWidget(slider_);
    apply_ = new QPushButton(section);
    apply_->setObjectName(QStringLiteral("dpiApplyButton"));
    layout->addWidget(apply_, 0, Qt::AlignRight);
    layout->addStretch(1);

    // The view changes no widget here; it only applies the effects of the reset.
    connect(dpiReset_, &QToolButton::clicked, this,
            [this] { sink_.Apply(page_.ResetToDefaults()); });
    connect(levels_, &DpiLevelControl::levelClicked, this, [this](int level) {
        // The controller decides which level becomes selected and where the slider goes; the view
        // copies both before applying the effects.
        const DpiLevelResult result = page_.LevelClicked(level);
        levels_->Select(result.selectedLevel);
        slider_->SetPosition(result.sliderPosition);
        sink_.Apply(result.effects);
    });
    connect(levels_, &DpiLevelControl::levelEdited, this, [this](int level, const QString& text) {
        bool number = false;
        // The ok flag tells a typed "0" apart from text that is not a number, and trimming first
        // lets " 1600 " count as 1600.
        const int typed = text.trimmed().toInt(&number);
        if (!number) {
            // Not a number: the level keeps what it showed.
            levels_->SetValue(level, page_.View().levels[std::size_t(level)].value);
            return;
        }
        // The edit commits whenever it loses the focus; left as it was, it edited nothing
        // (clicking from one level's edit to another level must not make it active).
        if (typed == page_.View().levels[std::size_t(level)].value)
            return;
        // The field is rewritten with result.value rather than with typed, so any adjustment the
        // controller makes to the entry is what stays on screen.
        const DpiLevelResult result = page_.LevelValueEdited(level, typed);
        levels_->SetValue(level, result.value);
        levels_->Select(result.selectedLevel);
        slider_->SetPosition(result.sliderPosition);
        sink_.Apply(result.effects);
    });
    connect(levels_, &DpiLevelControl::colourClicked, this, [this](int level) {
        const DpiColourResult result = page_.LevelColourClicked(level);
        // A cancelled colour choice leaves the swatch and the slider alone, but result.effects is
        // applied in either case.
        if (!result.cancelled) {
            levels_->SetColour(level, ToQColor(result.colour));
            slider_->SetPosition(result.sliderPosition);
        }
        sink_.Apply(result.effects);
    });
    connect(count_, &QComboBox::activated, this, [this](int index) {
        // Guarded by showing_ so that signals raised while ShowView rebuilds the page are ignored.
        // The count passed on is the item's data, and only the levels the controller returns are
        // redrawn.
        if (showing_)
            return;
        const DpiCountResult result = page_.CountChosen(count_->itemData(index).toInt());
        ShowLevels(result.levels, result.selectedLevel);
        slider_->SetPosition(result.sliderPosition);
        sink_.Apply(result.effects);
    });
    connect(slider_, &DpiSlider::moved, this, [this](int position) {
        // While dragging, only the number of the level the controller names follows the slider; an
        // empty result.level means no field changes.
        const DpiSliderResult result = page_.SliderMoved(position);
        if (result.level)
            levels_->SetValue(*result.level, result.value);
        sink_.Apply(result.effects);
    });
    connect(slider_, &DpiSlider::released, this, [this](int position) {
        // The release position first goes through SliderMoved so the level's number matches where
        // the slider stopped. Only the effects of SliderReleased are applied; those of this last
        // SliderMoved are dropped.
        const DpiSliderResult moved = page_.SliderMoved(position);
        if (moved.level)
            levels_->SetValue(*moved.level, moved.value);
        sink_.Apply(page_.SliderReleased());
    });
    connect(apply_, &QPushButton::clicked, this, [this] { sink_.Apply(page_.Apply()); });
    return section;
}

// The lift-off and sensor rows sit in widgets of their own, so that ShowView can hide each group
// as a whole.
QWidget* DpiPageView::BuildPerformanceSection() {
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* rateRow = new QHBoxLayout;
    rateTitle_ = new QLabel(section);
    rateTitle_->setObjectName(QStringLiteral("pageSectionTitle"));
    rateHelp_ = HelpButton(section);
    rateReset_ = ResetButton(section, QStringLiteral("rateResetButton"));
    rateRow->addWidget(rateTitle_);
    rateRow->addWidget(rateHelp_);
    rateRow->addStretch(1);
    rateRow->addWidget(rateReset_);
    layout->addLayout(rateRow);
    rate_ = new ReportRateControl(section);
    rate_->setMinimumWidth(200);
    layout->addWidget(rate_, 0, Qt::AlignLeft);

    liftOffSection_ = new QWidget(section);
    auto* liftOffLayout = new QGridLayout(liftOffSection_);
    liftOffLayout->setContentsMargins(0, 8, 0, 0);
    liftOffTitle_ = new QLabel(liftOffSection_);
    liftOffTitle_->setObjectName(QStringLiteral("pageSectionTitle"));
    liftOffHelp_ = HelpButton(liftOffSection_);
    // Both radio buttons share liftOffSection_ as their parent, so Qt's auto-exclusivity lets only
    // one of them be checked at a time.
    liftOffOne_ = new QRadioButton(QStringLiteral("1.0mm"), liftOffSection_);
    liftOffOne_->setObjectName(QStringLiteral("liftOffOne"));
    liftOffTwo_ = new QRadioButton(QStringLiteral("2.0mm"), liftOffSection_);
    liftOffTwo_->setObjectName(QStringLiteral("liftOffTwo"));
    liftOffOne_->setChecked(true);
    liftOffLayout->addWidget(liftOffTitle_, 0, 0);
    liftOffLayout->addWidget(liftOffHelp_, 0, 1);
    liftOffLayout->addWidget(liftOffOne_, 1, 0);
    // The second option spans columns 1 and 2, and column 2 takes the stretch, which keeps both
    // options to the left.
    liftOffLayout->addWidget(liftOffTwo_, 1, 1, 1, 2);
    liftOffLayout->setColumnStretch(2, 1);
    layout->addWidget(liftOffSection_);

    sensorSection_ = new QWidget(section);
    auto* sensorLayout = new QGridLayout(sensorSection_);
    sensorLayout->setContentsMargins(0, 8, 0, 0);
    sensorTitle_ = new QLabel(sensorSection_);
    sensorTitle_->setObjectName(QStringLiteral("pageSectionTitle"));
    sensorHelp_ = HelpButton(sensorSection_);
    sensorLayout->addWidget(sensorTitle_, 0, 0);
    sensorLayout->addWidget(sensorHelp_, 0, 1);
    sensorLayout->setColumnStretch(2, 1);
    for (int i = 0; i < 3; ++i) {
        sensorOptions_[i] = new QCheckBox(sensorSection_);
        sensorOptions_[i]->setObjectName(QStringLiteral("sensorOption%1").arg(i));
        sensorLayout->addWidget(sensorOptions_[i], 1 + i, 0, 1, 3);
        // All three boxes share one slot, and that slot sends the states of all three boxes, not
        // just the one clicked.
        connect(sensorOptions_[i], &QCheckBox::clicked, this, &DpiPageView::SensorToggled);
    }
    sensorOptions_[2]->setChecked(true);
    layout->addWidget(sensorSection_);

    auto* power = new QGridLayout;
    power->setContentsMargins(0, 8, 0, 0);
    lightOffLabel_ = new QLabel(section);
    lightOff_ = new QComboBox(section);
    lightOff_->setObjectName(QStringLiteral("lightOffCombo"));
    power->addWidget(lightOffLabel_, 0, 0);
    lightOff_->setMinimumWidth(160);
    power->addWidget(lightOff_, 0, 1, Qt::AlignLeft);
    motionTitle_ = new QLabel(section);
    wakeUp_ = new QCheckBox(section);
    wakeUp_->setObjectName(QStringLiteral("wakeUpCheck"));
    closeLight_ = new QCheckBox(section);
    closeLight_->setObjectName(QStringLiteral("closeLightCheck"));
    power->addWidget(motionTitle_, 1, 0, 1, 2);
    power->addWidget(wakeUp_, 2, 0, 1, 2);
    power->addWidget(closeLight_, 3, 0, 1, 2);
    power->setColumnStretch(1, 1);
    layout->addLayout(power);

    auto* desktopRow = new QHBoxLayout;
    desktopRow->setContentsMargins(0, 8, 0, 0);
    auto* icon = new QLabel(section);
    icon->setPixmap(skin_.Pixmap(QStringLiteral("icon/icon_windows.png")));
    desktopTitle_ = new QLabel(section);
    desktopSettings_ = new QPushButton(section);
    desktopSettings_->setObjectName(QStringLiteral("desktopMouseSettingsButton"));
    desktopRow->addWidget(icon);
    desktopRow->addWidget(desktopTitle_);
    desktopRow->addStretch(1);
    desktopRow->addWidget(desktopSettings_);
    layout->addLayout(desktopRow);
    layout->addStretch(1);
    // The button needs a desktop whose mouse settings program is known.
    desktopSettings_->setEnabled(!DesktopMouseSettings().isEmpty());

    connect(rate_, &ReportRateControl::rateChosen, this, [this](int code) {
        // Ignored while showing_ is set, because ShowView clears, refills and selects in the rate
        // control.
        if (!showing_)
            sink_.Apply(page_.ReportRateChosen(code));
    });
    connect(rateReset_, &QToolButton::clicked, this, [this] {
        // selectedRate indexes page_.View().reportRates. If it is empty or past the end of that
        // list, the control keeps its selection, and the effects are applied either way. The entry
        // is picked by its data, not by its index.
        const DpiRateResult result = page_.ReportRateReset();
        if (result.selectedRate) {
            const auto& rates = page_.View().reportRates;
            if (std::size_t(*result.selectedRate) < rates.size())
                rate_->SelectValue(rates[std::size_t(*result.selectedRate)].data);
        }
        sink_.Apply(result.effects);
    });
    connect(liftOffOne_, &QRadioButton::clicked, this,
            [this] { sink_.Apply(page_.LiftOffChosen(false)); });
    connect(liftOffTwo_, &QRadioButton::clicked, this,
            [this] { sink_.Apply(page_.LiftOffChosen(true)); });
    connect(lightOff_, &QComboBox::activated, this, [this](int index) {
        if (!showing_)
            sink_.Apply(page_.LightOffChosen(lightOff_->itemData(index).toInt()));
    });
    connect(wakeUp_, &QCheckBox::clicked, this, [this](bool checked) {
        sink_.Apply(page_.MotionOptionToggled(MotionOption::WakeUp, checked));
    });
    connect(closeLight_, &QCheckBox::clicked, this, [this](bool checked) {
        sink_.Apply(page_.MotionOptionToggled(MotionOption::CloseLight, checked));
    });
    connect(desktopSettings_, &QPushButton::clicked, this, [] {
        // The PATH is searched again at click time, and the program is started detached, so it
        // runs independently of this application.
        const QStringList command = DesktopMouseSettings();
        if (!command.isEmpty())
            QProcess::startDetached(command.front(), command.mid(1));
    });
    return section;
}

QString DpiPageView::Text(int number) const {
    return ui::Text(texts_, number);
}

void DpiPageView::SetAllTexts() {
    dpiTitle_->setText(Text(kTextDpiTitle));
    dpiHelp_->setToolTip(Text(kTextDpiHelp));
    dpiReset_->setToolTip(Text(kTextDpiResetTitle));
    countLabel_->setText(Text(kTextCount));
    apply_->setText(Text(kTextApply));
    rateTitle_->setText(Text(kTextRateTitle));
    rateHelp_->setToolTip(Text(kTextRateHelp));
    rateReset_->setToolTip(Text(kTextRateReset));
    liftOffTitle_->setText(Text(kTextLiftOffTitle));
    liftOffHelp_->setToolTip(Text(kTextLiftOffHelp));
    sensorTitle_->setText(Text(kTextSensorTitle));
    QString help;
    // One separator follows each help text: a newline, a blank line after the fourth and sixth
    // texts, and nothing after the last, so the tooltip has no trailing newline.
    const char* separators[] = {"\n", "\n", "\n", "\n\n", "\n", "\n\n", "\n", ""};
    for (int i = 0; i < 8; ++i)
        help += Text(kSensorHelpTexts[i]) + QLatin1String(separators[i]);
    sensorHelp_->setToolTip(help);
    for (int i = 0; i < 3; ++i)
        sensorOptions_[i]->setText(Text(kSensorOptionTexts[i]));
    lightOffLabel_->setText(Text(kTextLightOff));
    motionTitle_->setText(Text(kTextMotion));
    wakeUp_->setText(Text(kTextWakeUp));
    closeLight_->setText(Text(kTextCloseLight));
    desktopTitle_->setText(Text(kTextDesktopTitle));
    desktopSettings_->setText(Text(kTextDesktopButton));
    // The light-off entries carry the unit text.
    const int selected = lightOff_->currentIndex();
    const QSignalBlocker block(lightOff_);
    lightOff_->clear();
    for (const DpiListItem& item :
         LightOffItems(texts_.GetText(kTextLightOffMinutes), lightOff_->currentData().toInt()))
        lightOff_->addItem(Q(item.caption), item.data);
    lightOff_->setCurrentIndex(selected);
}

void DpiPageView::Refresh() {
    // Each refresh takes a fresh view from the controller and redraws the whole page from it.
    ShowView(page_.Refresh());
}

void DpiPageView::ShowView(const quillora::DpiPageView& view) {
    // showing_ covers the whole redraw, so the guarded handlers ignore the signals raised by the
    // programmatic changes below; it is cleared only on the last line.
    showing_ = true;
    rate_->ClearRates();
    for (const DpiListItem& item : view.reportRates)
        rate_->AddRate(Q(item.caption), item.data);
    // value_or(-1) leaves no rate selected when the view names none.
    rate_->setCurrentIndex(view.selectedRate.value_or(-1));
    ConfigureDpiSlider(view.slider.positions, view.slider.stepMode, view.slider.minText,
                       view.slider.maxText);
    {
        const QSignalBlocker block(count_);
        // The count is matched by item data; a count outside 1..kDpiMaxLevelCount makes findData
        // return -1, which clears the combo's selection.
        count_->setCurrentIndex(count_->findData(view.levelCount));
    }
    // Only the first levelCount stored levels are drawn, for example levels 0 to 2 when the count
    // is 3, so levelCount must not exceed the size of view.levels.
    ShowLevels(std::vector<DpiLevel>(view.levels.begin(), view.levels.begin() + view.levelCount),
               view.selectedLevel);
    slider_->SetPosition(view.sliderPosition);
    for (int i = 0; i < 3; ++i)
        sensorOptions_[i]->setChecked(view.sensorOptions[std::size_t(i)]);
    sensorSection_->setVisible(view.showSensor);
    liftOffSection_->setVisible(view.showLiftOff);
    liftOffTwo_->setChecked(view.liftOffTwoMillimetres);
    liftOffOne_->setChecked(!view.liftOffTwoMillimetres);
    {
        const QSignalBlocker block(lightOff_);
        lightOff_->clear();
        for (const DpiListItem& item : view.lightOffItems)
            lightOff_->addItem(Q(item.caption), item.data);
        // value_or(-1) leaves no timeout selected when the view names none.
        lightOff_->setCurrentIndex(view.selectedLightOff.value_or(-1));
    }
    wakeUp_->setChecked(view.wakeUp);
    closeLight_->setChecked(view.closeLight);
    showing_ = false;
}

void DpiPageView::ShowLevels(const std::vector<DpiLevel>& levels, int selected) {
    // The control is emptied and refilled in order, and the selection is set last, as given.
    levels_->Clear();
    for (const DpiLevel& level : levels)
        levels_->AddLevel(level.value, ToQColor(level.colour));
    levels_->Select(selected);
}

void DpiPageView::SensorToggled() {
    // Whichever box fires, all three current states are sent; toggling the first box sends its new
    // state along with the unchanged states of the other two.
    sink_.Apply(page_.SensorOptionsToggled(sensorOptions_[0]->isChecked(),
                                           sensorOptions_[1]->isChecked(),
                                           sensorOptions_[2]->isChecked()));
}

void DpiPageView::ConfigureDpiSlider(int positions, int stepMode, const std::u16string& minText,
                                     const std::u16string& maxText) {
    slider_->SetPositionCount(positions);
    slider_->SetStepMode(stepMode);
    slider_->SetEndCaptions(Q(minText), Q(maxText));
}

void DpiPageView::ShowDpiLevelCount(int count) {
    // A count outside 1..kDpiMaxLevelCount is ignored, which also keeps count - 1 from going
    // negative below.
    if (count < 1 || count > kDpiMaxLevelCount)
        return;
    {
        const QSignalBlocker block(count_);
        count_->setCurrentIndex(count_->findData(count));
    }
    // The levels come from the controller's stored list, not from the worker. The current
    // selection is kept unless it lies past the new last level; for example, selected 4 with a
    // count of 3 becomes 2.
    const auto& stored = page_.View().levels;
    ShowLevels(std::vector<DpiLevel>(stored.begin(), stored.begin() + count),
               std::min(levels_->Selected(), count - 1));
}

void DpiPageView::SelectDpiLevel(int level, int sliderPosition) {
    // Only widgets move here; nothing is sent to the controller or to the sink.
    levels_->Select(level);
    slider_->SetPosition(sliderPosition);
}

void DpiPageView::EndTransientWork() {
    // A level being typed is dropped: the edit's focus-out commit must not send it to a
    // mouse that has gone.
    if (QWidget* focused = QApplication::focusWidget();
        focused != nullptr && levels_->isAncestorOf(focused)) {
        // The blocker silences the focused field while it loses the focus, so its commit never
        // reaches the levelEdited handler. Only widgets inside the level control are affected.
        QSignalBlocker block(focused);
        focused->clearFocus();
    }
}

}  // namespace quillora::ui
