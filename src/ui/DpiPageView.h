#pragma once

// The DPI and performance page: the DPI levels with their colours and count, the DPI
// slider, report rate, lift-off distance, sensor options, light-off timeout, motion
// options (the button response time is on the device information page). Every widget
// event goes to DpiPage; the view draws what it returns. The worker's display calls for
// the page (the slider's range, the level count and the active level the mouse reports)
// arrive through DpiPageDisplay, with the names MainView gives them.

#include <string>

#include "lang/LanguageFile.h"
#include "pages/DpiPage.h"
#include "ui/DpiPageDisplay.h"
#include "ui/PageView.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace quillora::ui {

class DpiLevelControl;
class DpiSlider;
class ReportRateControl;
class SkinImages;

class DpiPageView : public PageView, public DpiPageDisplay {
    Q_OBJECT

  public:
    DpiPageView(PageContext& pages, PageEffectsSink& sink, const InterfaceTexts& texts,
                const SkinImages& skin, QWidget* parent = nullptr);
    ~DpiPageView() override;

    void Refresh() override;
    void SetAllTexts() override;

    // Forwarded from the worker's MainView calls.
    void ConfigureDpiSlider(int positions, int stepMode, const std::u16string& minText,
                            const std::u16string& maxText) override;
    void ShowDpiLevelCount(int count) override;
    void SelectDpiLevel(int level, int sliderPosition) override;
    // The level control gives up the keyboard focus.
    void EndTransientWork() override;

    DpiPage& Controller() { return page_; }

  private:
    QWidget* BuildDpiSection();
    QWidget* BuildPerformanceSection();
    QToolButton* HelpButton(QWidget* parent);
    QToolButton* ResetButton(QWidget* parent, const QString& name);
    void ShowLevels(const std::vector<DpiLevel>& levels, int selected);
    void ShowView(const quillora::DpiPageView& view);
    void SensorToggled();
    QString Text(int number) const;

    PageEffectsSink& sink_;
    const InterfaceTexts& texts_;
    const SkinImages& skin_;
    DpiPage page_;

    QLabel* dpiTitle_;
    QToolButton* dpiHelp_;
    QToolButton* dpiReset_;
    DpiLevelControl* levels_;
    QLabel* countLabel_;
    QComboBox* count_;
    DpiSlider* slider_;
    QPushButton* apply_;

    QLabel* rateTitle_;
    QToolButton* rateHelp_;
    QToolButton* rateReset_;
    ReportRateControl* rate_;
    QWidget* liftOffSection_;
    QLabel* liftOffTitle_;
    QToolButton* liftOffHelp_;
    QRadioButton* liftOffOne_;
    QRadioButton* liftOffTwo_;
    QWidget* sensorSection_;
    QLabel* sensorTitle_;
    QToolButton* sensorHelp_;
    QCheckBox* sensorOptions_[3];
    QLabel* lightOffLabel_;
    QComboBox* lightOff_;
    QLabel* motionTitle_;
    QCheckBox* wakeUp_;
    QCheckBox* closeLight_;
    QLabel* desktopTitle_;
    QPushButton* desktopSettings_;
    bool showing_ = false;
};

}  // namespace quillora::ui
