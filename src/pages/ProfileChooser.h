#pragma once

// The profile chooser without its window: the list of profiles, which one is
// preselected, whether a name was changed in this opening, and what each event of the
// window asks the main window to do. The chooser never acts on the profiles itself,
// except renaming: its requests come out in order, and Profiles::Carry runs them in that
// order, so a rename followed by an export first makes the renamed profile current.

#include <string>
#include <string_view>
#include <vector>

#include "pages/PageContext.h"

namespace quillora {

inline constexpr int kTextImportButton = 26;
inline constexpr int kTextExportButton = 27;

enum class ChooserRequestKind : int { Switch = 0, Import = 1, Export = 2 };

struct ChooserRequest {
    ChooserRequestKind kind = ChooserRequestKind::Switch;
    int profile = 0;
    bool operator==(const ChooserRequest&) const = default;
};

struct ChooserEntry {
    std::u16string displayName;
    int profile = 0;
    bool operator==(const ChooserEntry&) const = default;
};

// What one event of the chooser window leads to.
struct ChooserEvent {
    std::vector<ChooserRequest> requests;
    // The window closes (a click, a button, or loss of activation).
    bool close = false;
    // The list's entries changed (a rename): draw them again.
    bool entriesChanged = false;
};

class ProfileChooser {
  public:
    // Opens on the profiles of the store, the current profile preselected. The caller
    // has checked that the mouse is online (Profiles::ProfileButton).
    explicit ProfileChooser(const PageContext& context);

    const std::vector<ChooserEntry>& Entries() const { return entries_; }
    int PreselectedProfile() const { return preselected_; }
    // The index of the preselected profile's entry, -1 when it has none.
    int SelectedIndex() const;
    bool NameChanged() const { return nameChanged_; }
    bool Closed() const { return closed_; }

    // A click on entry `index`: switch to its profile, close.
    ChooserEvent ClickEntry(int index);
    // Entry `index` was edited to `text`: renames its profile (an empty text is
    // ignored), which becomes the preselected one. The chooser stays open.
    ChooserEvent EditEntry(int index, std::u16string_view text);
    // The import and export buttons: a switch to the preselected profile first when a
    // name changed, then the import or export, and close.
    ChooserEvent PressImport();
    ChooserEvent PressExport();
    // The user clicked elsewhere: a switch to the preselected profile when a name
    // changed, and close.
    ChooserEvent LoseActivation();

  private:
    ChooserEvent PressButton(ChooserRequestKind kind);
    void Load();

    const PageContext& context_;
    std::vector<ChooserEntry> entries_;
    int preselected_ = 0;
    bool nameChanged_ = false;
    bool closed_ = false;
};

}  // namespace quillora
