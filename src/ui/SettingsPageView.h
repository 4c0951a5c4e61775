#pragma once

// The settings page: language, start at log-on and minimised, what the close button
// does, the update check, restore defaults, the three web links and the return button.
// A thin widget over SettingsPage: every change goes through the controller, and what it
// asks to show goes to the window's effects sink.

#include <QString>
#include <vector>

#include "lang/LanguageFile.h"
#include "pages/SettingsPage.h"
#include "ui/PageView.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace quillora::ui {

class SkinImages;

struct SettingsLink {
    int text = 0;
    QString url;  // empty: opens nothing
};

class SettingsPageView : public PageView {
    Q_OBJECT

  public:
    SettingsPageView(PageContext& pages, PageEffectsSink& sink, SettingsEnvironment environment,
                     const InterfaceTexts& texts, const SkinImages& skin,
                     std::vector<SettingsLink> links, QWidget* parent = nullptr);

    void Refresh() override;
    void SetAllTexts() override;
    // The version check's line and whether the update button may be pressed.
    void SetUpdateStatus(const QString& label, bool updateEnabled);

    QComboBox* Languages() const { return languages_; }
    QCheckBox* AutoStart() const { return autoStart_; }
    QCheckBox* StartMinimised() const { return minimised_; }
    QRadioButton* CloseHides() const { return closeHides_; }
    QRadioButton* CloseExits() const { return closeExits_; }

  signals:
    // Every interface text is to be set again (a language was chosen).
    void textsChanged();
    void returnRequested();

  private:
    void ShowState(const SettingsPageState& state);

    PageContext& pages_;
    PageEffectsSink& sink_;
    SettingsPage page_;
    const InterfaceTexts& texts_;
    std::vector<SettingsLink> links_;
    bool showing_ = false;  // set while the page shows a state, so no change is made

    QToolButton* return_;
    QLabel* languageLabel_;
    QComboBox* languages_;
    QLabel* startupLabel_;
    QCheckBox* autoStart_;
    QCheckBox* minimised_;
    QLabel* closeLabel_;
    QRadioButton* closeHides_;
    QRadioButton* closeExits_;
    QButtonGroup* closeGroup_;
    QLabel* updateLabel_;
    QPushButton* update_;
    QPushButton* restore_;
    QLabel* linksLabel_;
    std::vector<QPushButton*> linkButtons_;
};

}  // namespace quillora::ui
