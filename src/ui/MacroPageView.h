#pragma once

// The macro editor page: the macro list with in-place rename and its menu, the header
// (delay and play modes), recording from the keyboard, the event list with its insert
// and move menus, in-place edit and the event editor, and the macro file buttons.
// Every widget event goes to MacroPage; the view redraws from the state it returns.

#include <QPoint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "lang/LanguageFile.h"
#include "pages/KeyCapture.h"
#include "pages/PageContext.h"
#include "ui/PageView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// The controller's header is kept out of this one: it defines a text number that the
// button page's function codes define too, and the window includes both views.
namespace quillora {
class MacroPage;
struct MacroPageResult;
struct MacroPageState;
struct MacroEventEditor;
struct MenuItem;
}  // namespace quillora

namespace quillora::ui {

class EventListView;
class KeyCaptureEdit;
class MacroListView;
class SkinImages;

class MacroPageView : public PageView {
    Q_OBJECT

  public:
    MacroPageView(PageContext& pages, PageEffectsSink& sink, const InterfaceTexts& texts,
                  const SkinImages& skin, QWidget* parent = nullptr);
    ~MacroPageView() override;

    void Refresh() override;
    void SetAllTexts() override;

    MacroPage& Controller() { return *page_; }

    // Shows a popup menu and gives the command chosen (nothing when it was dismissed).
    // The window's popup menu by default; tests answer it.
    std::function<std::optional<int>(const std::vector<MenuItem>& items, QPoint at)> chooseFromMenu;

    // Stops a running recording (the window closes its transient state).
    void StopRecording();
    void EndTransientWork() override { StopRecording(); }

  signals:
    // A recording started or stopped: the window disables or enables its tab bar and
    // profile button with the page's own controls.
    void recordingChanged(bool recording);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* BuildListColumn();
    QWidget* BuildEventColumn();
    QWidget* BuildHeaderColumn();
    void Take(const MacroPageResult& result);
    void Show(const MacroPageState& state);
    void ShowList(const MacroPageState& state);
    void ShowEvents(const MacroPageState& state);
    void ShowEditor(const MacroEventEditor& editor);
    std::optional<int> Choose(const std::vector<MenuItem>& items, QPoint at);
    void ToggleRecording();
    QString Text(int number) const;

    PageContext& pages_;
    PageEffectsSink& sink_;
    const InterfaceTexts& texts_;
    const SkinImages& skin_;
    std::unique_ptr<MacroPage> page_;
    int language_ = 0;
    bool filtering_ = false;
    ModifierWord word_;

    QLabel* listTitle_;
    MacroListView* list_;
    QToolButton* rename_;
    QPushButton* newMacro_;
    QPushButton* deleteMacro_;
    QPushButton* import_;
    QPushButton* export_;
    QLabel* eventTitle_;
    EventListView* events_;
    QPushButton* insert_;
    QPushButton* deleteEvent_;
    QPushButton* clear_;
    QPushButton* record_;
    QWidget* editor_;
    QLabel* typeLabel_;
    QComboBox* type_;
    QLabel* mouseLabel_;
    QComboBox* mouseButton_;
    QLineEdit* delayValue_;
    KeyCaptureEdit* keyValue_;
    QToolButton* up_;
    QToolButton* down_;
    QLabel* headerTitle_;
    QLabel* delayTitle_;
    QRadioButton* delayRadios_[3];
    QLineEdit* delayTime_;
    QLabel* playTitle_;
    QRadioButton* playRadios_[3];
    QLineEdit* playTimes_;
    bool showing_ = false;
};

}  // namespace quillora::ui
