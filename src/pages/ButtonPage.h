#pragma once

// The button assignment page: which button is being edited, what the key list shows for
// each button, the function panel's rows and its two sub-panels (keyboard key and rapid
// fire). Each widget event is one call; the call stores the assignment through the
// DataStore, queues the button write and returns what the page shows afterwards.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pages/FunctionCodes.h"
#include "pages/KeyCapture.h"
#include "pages/PageContext.h"

namespace quillora {

// Texts of the page's messages and questions.
inline constexpr int kTextGuardTitle = 177;
inline constexpr int kTextGuardMessage = 175;
inline constexpr int kTextResetTitle = 171;
inline constexpr int kTextResetQuestion = 170;
inline constexpr int kTextMacroLimitTitle = 368;
inline constexpr int kTextMacroLimitMessage = 386;
// The placeholder items' name ("%s 1" …) before a description is loaded.
inline constexpr int kTextKeyPlaceholder = 103;

// One item of the key list (and one hotspot of the picture).
struct KeyListItem {
    int keyValue = 0;
    std::u16string name;
    std::u16string description;         // what is shown now
    std::u16string defaultDescription;  // the button's default function
    bool operator==(const KeyListItem&) const = default;
};

// One item of a row's combo box, as shown.
struct RowItem {
    std::u16string text;
    int data = 0;
    bool operator==(const RowItem&) const = default;
};

// One row of the function panel, as shown.
struct FunctionRow {
    int labelText = 0;
    RowControl control = RowControl::Combo;
    int category = 0;
    std::vector<RowItem> items;  // empty for toggle rows
};

// The function panel as shown. `checkedRow` and `selected` index the rows of Rows().
struct ButtonPanel {
    bool expanded = false;
    std::u16string title;  // the current button's name
    int checkedRow = -1;
    std::vector<int> selected;  // selected item per row; -1 for toggle rows
    bool keyboardOpen = false;
    bool fireOpen = false;
    // Keyboard panel.
    std::u16string captureText;
    bool capturing = false;
    int modifierBits = 0;  // the toggles: Ctrl 1, Shift 2, Alt 4, Win 8
    // Fire panel edits.
    std::u16string fireSecondText = u"1";
    std::u16string fireFirstText = u"5";
};

// What one action changed.
struct ButtonPageUpdate {
    PageEffects effects;
    // Buttons whose key list description changed, with the new text.
    std::vector<KeyListItem> changedItems;
    // The key both controls select now, when the action moved the selection.
    std::optional<int> selectKey;
    ButtonPanel panel;
};

// Modifier toggle bits of the keyboard panel.
enum ModifierToggle : int {
    kToggleCtrl = 1,
    kToggleShift = 2,
    kToggleAlt = 4,
    kToggleWin = 8,
};

class ButtonPage {
  public:
    // `language` tells the current interface language (macro names are shown with its
    // default macro word).
    ButtonPage(PageContext& pages, std::function<int()> language);

    // What the page shows now.
    const std::vector<KeyListItem>& KeyList() const { return items_; }
    std::vector<FunctionRow> Rows() const;
    const ButtonPanel& Panel() const { return panel_; }
    int CurrentKey() const { return currentKey_; }
    const KeyListItem* FindKey(int keyValue) const;

    // After reading the mouse or changing profile: the key list afresh from the loaded
    // description and the stored records, key 0 selected, the panel refreshed.
    ButtonPageUpdate Refresh();

    // A key list item or hotspot was selected (nothing: the selection was cleared).
    ButtonPageUpdate SelectButton(std::optional<int> keyValue);

    // An item with `data` was chosen in the row of `category` (a combo row).
    ButtonPageUpdate ChooseItem(int category, int data);

    // Keyboard panel.
    ButtonPageUpdate OpenKeyboardPanel();
    void StartCapture();
    void StopCapture();
    // A key reached the capture edit: the text to write into the edit, or nothing when
    // the key is not captured (modifiers, releases, outside capture).
    std::optional<std::u16string> CaptureKey(const KeyEvent& key);
    void SetModifier(ModifierToggle toggle, bool on);
    ButtonPageUpdate ConfirmKeyboard();

    // Fire panel: each edit is bounded as it is typed; the text to write back when
    // the bound changed it.
    ButtonPageUpdate OpenFirePanel();
    std::optional<std::u16string> EditFireSecond(std::u16string_view text);
    std::optional<std::u16string> EditFireFirst(std::u16string_view text);
    ButtonPageUpdate ConfirmFire();

    void CloseSubPanels();

    ButtonPageUpdate Disable();
    // Both ask first (texts 171 and 170) and do nothing on cancel.
    ButtonPageUpdate ResetButton();
    ButtonPageUpdate ResetAll();

  private:
    std::u16string Text(int number) const;
    int Language() const;
    int Profile() const;
    // The guard every assigning action passes first: the primary button keeps its
    // click. True (with the refusal in `update`) when the action must stop.
    bool Guarded(ButtonPageUpdate& update) const;
    void BuildItems();
    std::u16string StoredDescription(const KeyListItem& item) const;
    void ShowStored(int keyValue, ButtonPageUpdate& update);
    void RefreshPanel();
    void CheckRecord(const KeyRecord& record);
    void Store(int category, int value, int value2, std::u16string desc, ButtonPageUpdate& update);
    std::vector<RowItem> MacroItems() const;
    ButtonPageUpdate Finish(ButtonPageUpdate update) const;

    PageContext& pages_;
    std::function<int()> language_;
    std::vector<KeyListItem> items_;
    int currentKey_ = 0;
    ButtonPanel panel_;
    std::optional<KeyEvent> captured_;
};

}  // namespace quillora
