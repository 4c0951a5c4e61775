#pragma once

// The button assignment page: the key list, the mouse picture with its hotspots and
// the function panel with its rows and its keyboard and fire sub-panels. Every widget
// event goes to ButtonPage; the view draws what the controller returns and hands the
// effects to the window.

#include <QFrame>
#include <vector>

#include "lang/LanguageFile.h"
#include "pages/ButtonPage.h"
#include "ui/PageView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QGridLayout;

namespace quillora::ui {

class KeyCaptureEdit;
class MousePictureView;
class SkinImages;

class ButtonPageView : public PageView {
    Q_OBJECT

  public:
    ButtonPageView(PageContext& pages, PageEffectsSink& sink, const InterfaceTexts& texts,
                   const SkinImages& skin, QWidget* parent = nullptr);
    ~ButtonPageView() override;

    void Refresh() override;
    void SetAllTexts() override;

    ButtonPage& Controller() { return page_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Row {
        QFrame* frame = nullptr;
        QLabel* label = nullptr;
        QComboBox* combo = nullptr;     // combo rows
        QPushButton* toggle = nullptr;  // toggle rows
        int category = 0;
        int labelText = 0;
    };

    QWidget* BuildKeyColumn();
    QWidget* BuildFunctionPanel();
    QFrame* BuildKeyboardPanel();
    QFrame* BuildFirePanel();
    void Show(const ButtonPageUpdate& update);
    void ShowKeyList();
    void AlignRowLabels();
    void ShowPanel(const ButtonPanel& panel);
    void SelectInControls(int keyValue);
    void KeySelected();
    void ToggleClicked(const Row& row);
    QString Text(int number) const;

    PageContext& pages_;
    PageEffectsSink& sink_;
    const InterfaceTexts& texts_;
    const SkinImages& skin_;
    ButtonPage page_;

    QLabel* keyHeader_;
    QTreeWidget* keyList_;
    QPushButton* resetAll_;
    MousePictureView* picture_;
    QLabel* panelHeader_;
    QFrame* panel_;
    QLabel* panelTitle_;
    QToolButton* resetButton_;
    std::vector<Row> rows_;
    QFrame* keyboardPanel_;
    QLabel* keyboardTitle_;
    QToolButton* keyboardClose_;
    KeyCaptureEdit* captureEdit_;
    std::vector<std::pair<QPushButton*, ModifierToggle>> modifierToggles_;
    QPushButton* keyboardOk_;
    QFrame* firePanel_;
    QLabel* fireTitle_;
    QToolButton* fireClose_;
    QLabel* fireSecondLabel_;
    QLineEdit* fireSecond_;
    QLabel* fireFirstLabel_;
    QLineEdit* fireFirst_;
    QLabel* fireUnit_;
    QPushButton* fireOk_;
    bool showing_ = false;  // the view is writing its controls: their signals are not events
};

}  // namespace quillora::ui
