#pragma once

// The profiles as the main window handles them: the profile title, switching to another
// profile, the profile button that opens the chooser, and the chooser's requests
// (switch, import into and export of the current profile).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pages/PageContext.h"
#include "pages/ProfileChooser.h"

namespace quillora {

// What one profile action (or a run of chooser requests) leaves behind.
struct ProfileAction {
    PageEffects effects;
    // The profile title to show now.
    std::u16string title;
    // An import was applied: the current profile took the file's settings and name.
    bool imported = false;
    // The settings the import could not take as they were (kept as stored), in file
    // order.
    std::vector<std::string> skippedSettings;
    // The file the export wrote; nothing when it was cancelled or could not be written.
    std::optional<std::filesystem::path> exportedFile;
    // An export was asked for a file but writing it failed.
    bool exportFailed = false;
};

class Profiles {
  public:
    explicit Profiles(const PageContext& context);

    // The title: the current profile's name as ProfileDisplayName shows it with text 61.
    std::u16string Title() const;

    // Makes `profile` current and active, and writes it to the mouse (task 5). A number
    // without a profile is refused and changes nothing.
    ProfileAction SwitchTo(int profile);

    // The profile button: refused with the message box (title 576, message 57) while the
    // mouse is offline; otherwise the chooser may open (ProfileChooser).
    PageEffects ProfileButton() const;

    // Exports the current profile to the file the save dialog gives.
    ProfileAction Export();
    // Imports the file the open dialog gives into the current profile, refreshes the
    // title and writes the profile to the mouse (task 5). A cancelled dialog or a file
    // that is not a profile file changes nothing.
    ProfileAction Import();

    // Carries out the chooser's requests in order.
    ProfileAction Carry(const std::vector<ChooserRequest>& requests);

  private:
    void Absorb(ProfileAction& into, ProfileAction step) const;

    const PageContext& context_;
};

}  // namespace quillora
