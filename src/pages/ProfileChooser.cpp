/*
 * Lists the stored profiles under display names, with the current profile preselected. Every event
 * that closes the chooser sets closed_, and after that each event returns an empty ChooserEvent. A
 * rename is stored at once and the list reloads. The renamed profile becomes the preselected one
 * and nameChanged_ is set. Pressing a button or losing activation then first requests a Switch to
 * that profile.
 */
#include "pages/ProfileChooser.h"

#include "pages/DisplayNames.h"
#include "protocol/ProfileSetup.h"

namespace quillora {

ProfileChooser::ProfileChooser(const PageContext& context)
    : context_(context), preselected_(CurrentProfile(context)) {
    Load();
}

void ProfileChooser::Load() {
    std::vector<ProfileRecord> profiles;
    context_.device.store.ListProfiles(profiles);
    const std::u16string word = context_.text(kTextProfile);
    entries_.clear();
    for (const ProfileRecord& record : profiles)
        entries_.push_back({ProfileDisplayName(record.name, word), record.profile});
}

int ProfileChooser::SelectedIndex() const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].profile == preselected_)
            return static_cast<int>(i);
    }
    return -1;
}

ChooserEvent ProfileChooser::ClickEntry(int index) {
    ChooserEvent event;
    if (closed_ || index < 0 || index >= static_cast<int>(entries_.size()))
        return event;
    event.requests.push_back({ChooserRequestKind::Switch, entries_[index].profile});
    // The chooser closes after one click, so later events do nothing.
    event.close = closed_ = true;
    return event;
}

ChooserEvent ProfileChooser::EditEntry(int index, std::u16string_view text) {
    ChooserEvent event;
    // Empty text is ignored, so a profile cannot be renamed to nothing.
    if (closed_ || index < 0 || index >= static_cast<int>(entries_.size()) || text.empty())
        return event;
    const int profile = entries_[index].profile;
    context_.device.store.RenameProfile(profile, text);
    preselected_ = profile;
    nameChanged_ = true;
    Load();
    event.entriesChanged = true;
    return event;
}

ChooserEvent ProfileChooser::PressButton(ChooserRequestKind kind) {
    ChooserEvent event;
    if (closed_)
        return event;
    // After a rename, the Switch request comes before the button's own request.
    if (nameChanged_)
        event.requests.push_back({ChooserRequestKind::Switch, preselected_});
    event.requests.push_back({kind, preselected_});
    event.close = closed_ = true;
    return event;
}

ChooserEvent ProfileChooser::PressImport() {
    return PressButton(ChooserRequestKind::Import);
}

ChooserEvent ProfileChooser::PressExport() {
    return PressButton(ChooserRequestKind::Export);
}

ChooserEvent ProfileChooser::LoseActivation() {
    ChooserEvent event;
    if (closed_)
        return event;
    // Losing activation closes the chooser and requests a Switch only when a name changed.
    if (nameChanged_)
        event.requests.push_back({ChooserRequestKind::Switch, preselected_});
    event.close = closed_ = true;
    return event;
}

}  // namespace quillora
