/*
 * Builds the settings page and links it to its page logic. Each user change goes to page_, and the
 * PageEffects it returns go to sink_ to be carried out. ShowState fills every control from a
 * SettingsPageState and sets showing_ meanwhile. That keeps the toggled handlers, which also fire
 * on programmatic changes, from sending those changes back as user edits. Refresh reads the state
 * afresh from page_.Open(), SetAllTexts sets every caption from the language texts, and
 * SetUpdateStatus shows the update check's result.
 */
#include "ui/SettingsPageView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/SkinImages.h"
#include "ui/Texts.h"

namespace quillora::ui {

// Every widget is created as a child of the page, so Qt frees them together with it.
SettingsPageView::SettingsPageView(PageContext& pages, PageEffectsSink& sink,
                                   SettingsEnvironment environment, const InterfaceTexts& texts,
                                   const SkinImages& skin, std::vector<SettingsLink> links,
                                   QWidget* parent)
    : PageView(parent),
      pages_(pages),
      sink_(sink),
      page_(pages, std::move(environment)),
      texts_(texts),
      links_(std::move(links)),
      return_(new QToolButton(this)),
      languageLabel_(new QLabel(this)),
      languages_(new QComboBox(this)),
      startupLabel_(new QLabel(this)),
      autoStart_(new QCheckBox(this)),
      minimised_(new QCheckBox(this)),
      closeLabel_(new QLabel(this)),
      closeHides_(new QRadioButton(this)),
      closeExits_(new QRadioButton(this)),
      closeGroup_(new QButtonGroup(this)),
      updateLabel_(new QLabel(this)),
      update_(new QPushButton(this)),
      restore_(new QPushButton(this)),
      linksLabel_(new QLabel(this)) {
    setObjectName(QStringLiteral("settingsPage"));
    // The theme's check and radio marks are drawn here (the dark background hides the
    // toolkit's own), and the web links read as links.
    setStyleSheet(
        QStringLiteral(
            "QCheckBox::indicator, QRadioButton::indicator { width: 14px; height: 14px;"
            " border: 1px solid #6b6f76; background: #1a1a1a; }"
            "QCheckBox::indicator { border-radius: 3px; }"
            "QRadioButton::indicator { border-radius: 8px; }"
            "QCheckBox::indicator:checked, QRadioButton::indicator:checked {"
            " background: #22cce2; border-color: #22cce2; }"
            "QCheckBox::indicator:disabled, QRadioButton::indicator:disabled {"
            " border-color: #3a3a3a; background: #141518; }"
            "QCheckBox:disabled { color: #54575d; }"
            "QPushButton[link=\"true\"] { background: transparent; border: none; color: #22cce2;"
            " text-decoration: underline; padding: 0 8px; }"
            "QPushButton[link=\"true\"]:hover { color: #7ce6f3; }"
            "QComboBox { padding-right: 22px; }"
            "QComboBox::drop-down { width: 20px; border: none; }") +
        QStringLiteral("QComboBox::down-arrow { image: url(%1icon/icon_combo_arrow.png); }")
            .arg(skin.Folder()));
    return_->setObjectName(QStringLiteral("settingsReturnButton"));
    return_->setAutoRaise(true);
    const QIcon icon = skin.ButtonIcon(QStringLiteral("img_return.png"));
    // Without the skin image, the button falls back to an arrow character. With it, the icon keeps
    // its first stored size, or 32 x 32 when none is listed.
    if (icon.isNull()) {
        return_->setText(QStringLiteral("\u2190"));
    } else {
        return_->setIcon(icon);
        return_->setIconSize(icon.availableSizes().value(0, QSize(32, 32)));
    }
    languages_->setObjectName(QStringLiteral("languageCombo"));
    autoStart_->setObjectName(QStringLiteral("autoStartBox"));
    minimised_->setObjectName(QStringLiteral("startMinimisedBox"));
    closeHides_->setObjectName(QStringLiteral("closeHidesRadio"));
    closeExits_->setObjectName(QStringLiteral("closeExitsRadio"));
    // Grouping makes the two close choices exclusive; ShowState sets both explicitly.
    closeGroup_->addButton(closeHides_);
    closeGroup_->addButton(closeExits_);
    updateLabel_->setObjectName(QStringLiteral("updateStatusLabel"));
    update_->setObjectName(QStringLiteral("updateButton"));
    restore_->setObjectName(QStringLiteral("settingsRestoreButton"));
    // This property marks these labels as captions for property-based style rules.
    for (QLabel* label : {languageLabel_, startupLabel_, closeLabel_, linksLabel_}) {
        label->setProperty("settingsCaption", true);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(32);
    grid->setVerticalSpacing(18);
    // Stretching the third, empty column keeps the controls packed at the left.
    grid->setColumnStretch(2, 1);
    int row = 0;
    grid->addWidget(languageLabel_, row, 0);
    grid->addWidget(languages_, row++, 1);
    grid->addWidget(startupLabel_, row, 0);
    grid->addWidget(autoStart_, row++, 1);
    grid->addWidget(minimised_, row++, 1);
    grid->addWidget(closeLabel_, row, 0);
    grid->addWidget(closeHides_, row++, 1);
    grid->addWidget(closeExits_, row++, 1);
    auto* updateRow = new QHBoxLayout;
    updateRow->setSpacing(16);
    updateRow->addWidget(updateLabel_);
    updateRow->addWidget(update_);
    updateRow->addStretch();
    grid->addLayout(updateRow, row++, 1, 1, 2);
    grid->addWidget(restore_, row++, 1, Qt::AlignLeft);
    grid->addWidget(linksLabel_, row, 0);
    auto* linkRow = new QHBoxLayout;
    for (const SettingsLink& link : links_) {
        auto* button = new QPushButton(this);
        button->setFlat(true);
        button->setProperty("link", true);
        button->setCursor(Qt::PointingHandCursor);
        // The link's text number names the button. linkButtons_ keeps the same order as links_, so
        // SetAllTexts can caption button i from links_[i].
        button->setObjectName(QStringLiteral("settingsLink%1").arg(link.text));
        // The address is copied into the click handler. An empty address makes the button do
        // nothing.
        const QString url = link.url;
        connect(button, &QPushButton::clicked, this, [url] {
            if (!url.isEmpty()) {
                QDesktopServices::openUrl(QUrl(url));
            }
        });
        linkButtons_.push_back(button);
        linkRow->addWidget(button);
    }
    linkRow->addStretch();
    grid->addLayout(linkRow, row++, 1, 1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(return_);
    top->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 16, 40, 40);
    column->addLayout(top);
    column->addLayout(grid);
    column->addStretch();

    connect(return_, &QToolButton::clicked, this, &SettingsPageView::returnRequested);
    // activated is sent only for a user's choice, not for ShowState's setCurrentIndex, so no
    // showing_ check is needed. The item data holds the language number that ShowState stored.
    connect(languages_, &QComboBox::activated, this, [this](int index) {
        const LanguageChoice choice = page_.ChooseLanguage(languages_->itemData(index).toInt());
        sink_.Apply(choice.effects);
        // A new language can bring a new font family, which is set on the whole top-level window
        // before textsChanged is emitted.
        if (choice.textsChanged) {
            QFont font = this->window()->font();
            font.setFamily(QString::fromStdU16String(choice.font));
            this->window()->setFont(font);
            emit textsChanged();
        }
    });
    connect(autoStart_, &QCheckBox::toggled, this, [this](bool checked) {
        if (showing_) {
            return;
        }
        const StartupChange change = page_.SetAutoStart(checked);
        sink_.Apply(change.effects);
        // The page logic decides the minimise box after a startup change. Blocking the box's
        // signals keeps this update from running its own handler and sending a second change.
        const QSignalBlocker quiet(minimised_);
        minimised_->setEnabled(change.boxes.minimiseEnabled);
        minimised_->setChecked(change.boxes.minimiseChecked);
    });
    connect(minimised_, &QCheckBox::toggled, this, [this](bool checked) {
        if (!showing_) {
            sink_.Apply(page_.SetStartMinimised(checked));
        }
    });
    // Only the hides button is watched. Choosing close-exits unchecks it, so this handler sends
    // false; checking it sends true.
    connect(closeHides_, &QRadioButton::toggled, this, [this](bool checked) {
        if (!showing_) {
            sink_.Apply(page_.SetCloseHides(checked));
        }
    });
    connect(update_, &QPushButton::clicked, this, [this] { sink_.Apply(page_.CheckForUpdates()); });
    connect(restore_, &QPushButton::clicked, this,
            [this] { sink_.Apply(page_.RestoreDefaults()); });

    SetAllTexts();
    Refresh();
}

void SettingsPageView::ShowState(const SettingsPageState& state) {
    // Without the flag, a state with autoStartChecked true would reach page_.SetAutoStart through
    // the toggled handler.
    showing_ = true;
    // The combo is rebuilt on each call, so its items always match the state's list. Each item
    // carries its language number as item data.
    languages_->clear();
    for (const LanguageItem& item : state.languages.items) {
        languages_->addItem(QString::fromStdU16String(item.caption), item.language);
    }
    languages_->setCurrentIndex(state.languages.selected);
    autoStart_->setChecked(state.startup.autoStartChecked);
    minimised_->setEnabled(state.startup.minimiseEnabled);
    minimised_->setChecked(state.startup.minimiseChecked);
    closeHides_->setChecked(state.closeHides);
    // Both radios are set explicitly, so the group shows the state whatever was checked before.
    closeExits_->setChecked(!state.closeHides);
    showing_ = false;
}

void SettingsPageView::Refresh() {
    ShowState(page_.Open());
}

void SettingsPageView::SetAllTexts() {
    languageLabel_->setText(Text(texts_, kTextLanguageLabel));
    startupLabel_->setText(Text(texts_, kTextStartupLabel));
    autoStart_->setText(Text(texts_, kTextStartAtLogOn));
    minimised_->setText(Text(texts_, kTextStartMinimised));
    closeLabel_->setText(Text(texts_, kTextCloseLabel));
    closeHides_->setText(Text(texts_, kTextCloseHides));
    closeExits_->setText(Text(texts_, kTextCloseExits));
    update_->setText(Text(texts_, kTextCheckForUpdates));
    restore_->setText(Text(texts_, kTextRestoreDefaultsButton));
    // Only an empty status gets the default text, so a status set by SetUpdateStatus survives a
    // later re-captioning.
    if (updateLabel_->text().isEmpty()) {
        updateLabel_->setText(Text(texts_, kTextNothingNewer));
    }
    linksLabel_->setText(Text(texts_, 2));
    for (size_t i = 0; i < links_.size(); ++i) {
        // Each link button is captioned by the text number its link carries.
        linkButtons_[i]->setText(Text(texts_, links_[i].text));
    }
}

void SettingsPageView::SetUpdateStatus(const QString& label, bool updateEnabled) {
    updateLabel_->setText(label);
    update_->setEnabled(updateEnabled);
}

}  // namespace quillora::ui
