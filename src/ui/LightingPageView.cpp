/*
 * Builds the lighting page and relays every widget event to a LightingPage controller held in
 * page_, then redraws from what that controller returns. Most handlers hand their result to Take,
 * which draws the returned mode view and passes the result's effects to the sink. ShowModes
 * refills the mode list from a full LightingView, and ShowMode updates the sliders, colour
 * buttons, palette, preview and channel edits from one LightModeView. The showing_ flag stays set
 * while the view writes to its own widgets, so handlers that check it do not send those writes
 * back to the controller.
 */
#include "ui/LightingPageView.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "pages/LightingPage.h"
#include "ui/ColourButton.h"
#include "ui/ColourValue.h"
#include "ui/LightSlider.h"
#include "ui/PageStyle.h"
#include "ui/PageTeardown.h"
#include "ui/PaletteArea.h"
#include "ui/SkinImages.h"
#include "ui/Texts.h"

namespace quillora::ui {
namespace {

constexpr int kTextTitle = 265;
constexpr int kTextMode = 266;
constexpr int kTextReset = 267;
constexpr int kTextBrightnessCaption = 268;
constexpr int kTextSpeedCaption = 269;
constexpr int kTextFixedColours = 270;
constexpr int kTextPalette = 271;
constexpr int kTextSlots = 272;

}  // namespace

LightingPageView::LightingPageView(PageContext& pages, PageEffectsSink& sink,
                                   const InterfaceTexts& texts, const SkinImages& skin,
                                   QWidget* parent)
    : PageView(parent), sink_(sink), texts_(texts), page_(std::make_unique<LightingPage>(pages)) {
    setObjectName(QStringLiteral("lightingPageView"));
    setStyleSheet(PageStyleSheet(skin));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("pageSectionTitle"));
    layout->addWidget(title_);

    auto* modeRow = new QHBoxLayout;
    modeLabel_ = new QLabel(this);
    modes_ = new QComboBox(this);
    modes_->setObjectName(QStringLiteral("lightModeCombo"));
    modes_->setMinimumWidth(220);
    resetLabel_ = new QLabel(this);
    reset_ = new QToolButton(this);
    reset_->setObjectName(QStringLiteral("lightResetButton"));
    reset_->setIcon(skin.ButtonIcon(QStringLiteral("btn_reset.png")));
    reset_->setIconSize(QSize(24, 24));
    reset_->setAutoRaise(true);
    modeRow->addWidget(modeLabel_);
    modeRow->addWidget(modes_);
    modeRow->addSpacing(32);
    modeRow->addWidget(resetLabel_);
    modeRow->addWidget(reset_);
    modeRow->addStretch(1);
    layout->addLayout(modeRow);

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("lightPanel"));
    auto* panelLayout = new QVBoxLayout(panel_);
    // Builds one slider section and writes each widget it creates through the reference parameters
    // into the matching member. The caption and value line share row 0 and the slider spans both
    // columns of row 1. Its positions run from 0 to `last`, for example 0 to kLightBrightnessLast
    // for brightness. The section is returned so the call can add it straight to the panel.
    auto slider = [this](QWidget*& section, QLabel*& caption, QLabel*& line, LightSlider*& control,
                         int last, const QString& name) {
        section = new QWidget(panel_);
        auto* grid = new QGridLayout(section);
        grid->setContentsMargins(0, 0, 0, 0);
        caption = new QLabel(section);
        line = new QLabel(section);
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        control = new LightSlider(section);
        control->setObjectName(name);
        control->SetPositions(0, last);
        control->setFixedWidth(420);
        grid->addWidget(caption, 0, 0);
        grid->addWidget(line, 0, 1);
        grid->addWidget(control, 1, 0, 1, 2);
        // The empty third column takes any spare width, so the caption and value line stay next to
        // the fixed-width slider.
        grid->setColumnStretch(2, 1);
        return section;
    };
    panelLayout->addWidget(slider(brightnessSection_, brightnessCaption_, brightnessLine_,
                                  brightness_, kLightBrightnessLast,
                                  QStringLiteral("brightnessSlider")));
    panelLayout->addWidget(slider(speedSection_, speedCaption_, speedLine_, speed_, kLightSpeedLast,
                                  QStringLiteral("speedSlider")));

    colourSection_ = new QWidget(panel_);
    auto* colourLayout = new QGridLayout(colourSection_);
    colourLayout->setContentsMargins(0, 8, 0, 0);
    fixedLabel_ = new QLabel(colourSection_);
    auto* fixedRow = new QHBoxLayout;
    // One button per fixed colour. The index is copied into each handler so a click reports its
    // own position to FixedColourClicked.
    const std::vector<std::uint32_t> fixedColours = LightingFixedColours();
    for (std::size_t i = 0; i < fixedColours.size(); ++i) {
        auto* button = new ColourButton(ToQColor(fixedColours[i]), QStringLiteral("DEFAULTCOLOR"),
                                        colourSection_);
        button->setObjectName(QStringLiteral("fixedColour%1").arg(i));
        fixedRow->addWidget(button);
        fixed_.push_back(button);
        const int index = int(i);
        connect(button, &ColourButton::clicked, this,
                [this, index] { Take(page_->FixedColourClicked(index)); });
    }
    fixedRow->addStretch(1);
    colourLayout->addWidget(fixedLabel_, 0, 0);
    colourLayout->addLayout(fixedRow, 0, 1);

    slotSection_ = new QWidget(colourSection_);
    auto* slotRow = new QHBoxLayout(slotSection_);
    slotRow->setContentsMargins(0, 0, 0, 0);
    slotLabel_ = new QLabel(colourSection_);
    // Every slot button starts white; ShowMode gives it its real colour. The buttons sit in
    // slotSection_ but the label sits in colourSection_, which is why ShowMode hides the two
    // separately.
    for (int i = 0; i < kLightSlotCount; ++i) {
        auto* button = new ColourButton(Qt::white, QStringLiteral("COLORVALUE"), slotSection_);
        button->setObjectName(QStringLiteral("colourSlot%1").arg(i));
        slotRow->addWidget(button);
        slots_.push_back(button);
        connect(button, &ColourButton::clicked, this, [this, i] { Take(page_->SlotChecked(i)); });
    }
    slotRow->addStretch(1);
    colourLayout->addWidget(slotLabel_, 1, 0);
    colourLayout->addWidget(slotSection_, 1, 1);

    paletteLabel_ = new QLabel(colourSection_);
    palette_ = new PaletteArea(colourSection_);
    palette_->SetRing(skin.Pixmap(QStringLiteral("img_palette_ring.png")));
    palette_->setFixedSize(300, 150);
    auto* channels = new QGridLayout;
    preview_ = new QLabel(colourSection_);
    preview_->setObjectName(QStringLiteral("lightPreview"));
    preview_->setFixedSize(64, 40);
    channels->addWidget(preview_, 0, 0, 1, 2);
    // Three parallel arrays tie together, by index, the label text, the member to fill and the
    // channel that edit reports.
    const char* names[] = {"R", "G", "B"};
    QLineEdit** edits[] = {&red_, &green_, &blue_};
    const ColourChannel which[] = {ColourChannel::Red, ColourChannel::Green, ColourChannel::Blue};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QLatin1String(names[i]), colourSection_);
        QLineEdit* edit = new QLineEdit(QStringLiteral("255"), colourSection_);
        edit->setObjectName(QStringLiteral("channelEdit%1").arg(QLatin1String(names[i])));
        // The validator only limits typing to 0–9999. The value is judged by the controller in
        // ChannelCommitted, whose result may write a different number back into this edit.
        edit->setValidator(new QIntValidator(0, 9999, edit));
        edit->setMaximumWidth(64);
        *edits[i] = edit;
        channels->addWidget(label, 1 + i, 0);
        channels->addWidget(edit, 1 + i, 1);
        const ColourChannel channel = which[i];
        // The edit is captured along with its channel, so the handler reads the field that
        // finished editing.
        connect(edit, &QLineEdit::editingFinished, this,
                [this, channel, edit] { ChannelCommitted(channel, edit); });
    }
    colourLayout->addWidget(paletteLabel_, 2, 0, Qt::AlignTop);
    auto* paletteRow = new QHBoxLayout;
    paletteRow->addWidget(palette_);
    paletteRow->addSpacing(16);
    paletteRow->addLayout(channels);
    paletteRow->addStretch(1);
    colourLayout->addLayout(paletteRow, 2, 1);
    colourLayout->setColumnStretch(1, 1);
    panelLayout->addWidget(colourSection_);
    // The card is as wide as what it holds rather than the whole page.
    layout->addWidget(panel_, 0, Qt::AlignLeft);
    layout->addStretch(1);

    // The combo's item data holds the mode value, so the controller gets a mode rather than a row.
    // Choices made while showing_ is set are dropped.
    connect(modes_, &QComboBox::activated, this, [this](int index) {
        if (!showing_)
            Take(page_->ModeChosen(modes_->itemData(index).toInt()));
    });
    // The result of Reset goes straight to the sink; this handler does not redraw the page.
    connect(reset_, &QToolButton::clicked, this, [this] { sink_.Apply(page_->Reset()); });
    // While the slider is dragged, only its value line changes, using the text BrightnessDragged
    // returns. The released position goes through Take and redraws the mode.
    connect(brightness_, &LightSlider::moved, this, [this](int position) {
        brightnessLine_->setText(Q(page_->BrightnessDragged(position)));
    });
    connect(brightness_, &LightSlider::released, this,
            [this](int position) { Take(page_->BrightnessReleased(position)); });
    connect(speed_, &LightSlider::moved, this,
            [this](int position) { speedLine_->setText(Q(page_->SpeedDragged(position))); });
    connect(speed_, &LightSlider::released, this,
            [this](int position) { Take(page_->SpeedReleased(position)); });
    connect(palette_, &PaletteArea::colourPicked, this,
            [this](const QColor& colour) { Take(page_->PaletteChanged(FromQColor(colour))); });
    // Sets every caption once the widgets exist; this also redraws the modes when the controller
    // already has some.
    SetAllTexts();
}

LightingPageView::~LightingPageView() {
    DisconnectChildren(this);
}

QString LightingPageView::Text(int number) const {
    return ui::Text(texts_, number);
}

void LightingPageView::SetAllTexts() {
    title_->setText(Text(kTextTitle));
    modeLabel_->setText(Text(kTextMode));
    resetLabel_->setText(Text(kTextReset));
    brightnessCaption_->setText(Text(kTextBrightnessCaption));
    speedCaption_->setText(Text(kTextSpeedCaption));
    fixedLabel_->setText(Text(kTextFixedColours));
    slotLabel_->setText(Text(kTextSlots));
    paletteLabel_->setText(Text(kTextPalette));
    // With no modes loaded yet, only the captions change and nothing is redrawn.
    if (!page_->Modes().empty())
        Refresh();
}

// Asks the controller for a full view and redraws both the mode list and the current mode.
void LightingPageView::Refresh() {
    ShowModes(page_->Refresh());
}

void LightingPageView::ShowModes(const LightingView& view) {
    // showing_ stays set while the list is cleared and refilled, so no handler that checks it
    // forwards those changes.
    showing_ = true;
    modes_->clear();
    for (const LightModeItem& item : view.modes)
        modes_->addItem(Q(item.caption), item.mode);
    // When no mode is selected, -1 leaves the combo with no current item.
    modes_->setCurrentIndex(view.selectedMode.value_or(-1));
    showing_ = false;
    // ShowMode is called after the flag is cleared because it sets and clears showing_ itself.
    ShowMode(view.shown);
}

// The mode is drawn first, and then the effects are applied.
void LightingPageView::Take(const LightingResult& result) {
    ShowMode(result.shown);
    sink_.Apply(result.effects);
}

void LightingPageView::ChannelCommitted(ColourChannel channel, QLineEdit* edit) {
    // Edits that finish while the view is drawing are ignored.
    if (showing_)
        return;
    // Text that does not parse becomes 0, because toInt returns 0 on failure; an empty edit
    // therefore commits 0.
    const LightChannelResult result = page_->ChannelCommitted(channel, edit->text().toInt());
    ShowMode(result.shown);
    // This comes after ShowMode on purpose. ShowMode has already filled the edit from
    // shown.colour, and this may overwrite that with result.edit.value. In the other order,
    // ShowMode would overwrite the written-back value.
    if (result.edit.writeBack)
        edit->setText(QString::number(result.edit.value));
    sink_.Apply(result.effects);
}

void LightingPageView::ShowMode(const LightModeView& shown) {
    showing_ = true;
    {
        // Signals from the combo are blocked while its selection is set. The selection only moves
        // when the mode exists and is in the list; otherwise the combo keeps its current item.
        const QSignalBlocker block(modes_);
        const int index = modes_->findData(shown.mode);
        if (shown.exists && index >= 0)
            modes_->setCurrentIndex(index);
    }
    brightnessSection_->setVisible(shown.showBrightness);
    brightness_->SetPosition(shown.brightness);
    brightnessLine_->setText(Q(shown.brightnessLine));
    speedSection_->setVisible(shown.showSpeed);
    speed_->SetPosition(shown.speed);
    speedLine_->setText(Q(shown.speedLine));
    colourSection_->setVisible(shown.showColours);
    slotSection_->setVisible(shown.showSlots);
    slotLabel_->setVisible(shown.showSlots);
    // A mode with nothing to set (lights off) shows no empty card.
    panel_->setVisible(shown.showBrightness || shown.showSpeed || shown.showColours ||
                       shown.showSlots);
    for (int i = 0; i < kLightSlotCount; ++i) {
        slots_[std::size_t(i)]->SetColour(ToQColor(shown.slotColours[std::size_t(i)]));
        // A slot is checked only while slots are shown and its index equals checkedSlot; for
        // example, checkedSlot 2 checks the third button only.
        slots_[std::size_t(i)]->setChecked(shown.showSlots && i == shown.checkedSlot);
    }
    for (std::size_t i = 0; i < fixed_.size(); ++i)
        fixed_[i]->setChecked(shown.colour.checkedFixed &&
                              std::size_t(*shown.colour.checkedFixed) == i);
    const QColor colour = ToQColor(shown.colour.colour);
    // The preview is painted through a style sheet using the colour's #rrggbb name.
    preview_->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid #34373d;").arg(colour.name()));
    palette_->SetColour(colour);
    red_->setText(QString::number(shown.colour.red));
    green_->setText(QString::number(shown.colour.green));
    blue_->setText(QString::number(shown.colour.blue));
    // The panel takes the height of what the mode shows (shown.panel).
    showing_ = false;
}

}  // namespace quillora::ui
