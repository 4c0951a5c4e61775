#pragma once

// The lighting page: the mode list, the brightness and speed sliders with their value
// lines, the fixed colours, the seven colour slots, the palette with its preview and
// the R, G, B edits, and the reset button. Every widget event goes to LightingPage;
// the view draws the mode it returns.

#include <memory>
#include <vector>

#include "lang/LanguageFile.h"
#include "pages/PageContext.h"
#include "ui/PageView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QFrame;

namespace quillora {
class LightingPage;
struct LightingResult;
struct LightModeView;
struct LightingView;
enum class ColourChannel;
}  // namespace quillora

namespace quillora::ui {

class ColourButton;
class LightSlider;
class PaletteArea;
class SkinImages;

class LightingPageView : public PageView {
    Q_OBJECT

  public:
    LightingPageView(PageContext& pages, PageEffectsSink& sink, const InterfaceTexts& texts,
                     const SkinImages& skin, QWidget* parent = nullptr);
    ~LightingPageView() override;

    void Refresh() override;
    void SetAllTexts() override;

    LightingPage& Controller() { return *page_; }

  private:
    void ShowModes(const LightingView& view);
    void ShowMode(const LightModeView& shown);
    void Take(const LightingResult& result);
    void ChannelCommitted(ColourChannel channel, QLineEdit* edit);
    QString Text(int number) const;

    PageEffectsSink& sink_;
    const InterfaceTexts& texts_;
    std::unique_ptr<LightingPage> page_;

    QLabel* title_;
    QLabel* modeLabel_;
    QComboBox* modes_;
    QLabel* resetLabel_;
    QToolButton* reset_;
    QFrame* panel_;
    QWidget* brightnessSection_;
    QLabel* brightnessCaption_;
    QLabel* brightnessLine_;
    LightSlider* brightness_;
    QWidget* speedSection_;
    QLabel* speedCaption_;
    QLabel* speedLine_;
    LightSlider* speed_;
    QWidget* colourSection_;
    QLabel* fixedLabel_;
    std::vector<ColourButton*> fixed_;
    QWidget* slotSection_;
    QLabel* slotLabel_;
    std::vector<ColourButton*> slots_;
    QLabel* paletteLabel_;
    PaletteArea* palette_;
    QLabel* preview_;
    QLineEdit* red_;
    QLineEdit* green_;
    QLineEdit* blue_;
    bool showing_ = false;
};

}  // namespace quillora::ui
