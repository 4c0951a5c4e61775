/*
 * Carries out the main window's profile actions against the data store and the device session:
 * title lookup, switching, import, export, and running the chooser's list of requests. Each action
 * fills a ProfileAction. Carry runs the requests in order and folds each step's result into one
 * result with Absorb. Switching, and an import that is applied, queue kTaskWriteAllSettings
 * through QueueChange. Export only writes a file.
 */
#include "pages/Profiles.h"

#include <algorithm>

#include "app/Trace.h"
#include "device/DeviceTask.h"
#include "exchange/ProfileFile.h"
#include "pages/DisplayNames.h"
#include "pages/RestoreDefaults.h"
#include "protocol/ProfileSetup.h"

namespace quillora {

Profiles::Profiles(const PageContext& context) : context_(context) {}

// An empty title comes back when the store has no name for the current profile. Otherwise the
// stored name goes through ProfileDisplayName with the text kTextProfile.
std::u16string Profiles::Title() const {
    std::u16string name;
    if (!context_.device.store.GetProfileName(CurrentProfile(context_), name))
        return {};
    return ProfileDisplayName(name, context_.text(kTextProfile));
}

// The number is checked against the store's list first. A number with no record sets refused and
// leaves the session, the active profile and the mouse untouched.
ProfileAction Profiles::SwitchTo(int profile) {
    ProfileAction action;
    std::vector<ProfileRecord> profiles;
    context_.device.store.ListProfiles(profiles);
    const bool known = std::any_of(profiles.begin(), profiles.end(),
                                   [&](const ProfileRecord& r) { return r.profile == profile; });
    if (!known) {
        action.effects.refused = true;
        action.title = Title();
        return action;
    }
    // The session's current profile changes before Title is read, because Title looks it up
    // through CurrentProfile. After that the store's active profile follows, and then the write to
    // the mouse is queued.
    context_.device.session.Update([&](DeviceState& s) { s.currentProfile = profile; });
    context_.device.store.SetActiveProfile(profile);
    action.title = Title();
    QueueChange(context_, action.effects, kTaskWriteAllSettings);
    return action;
}

PageEffects Profiles::ProfileButton() const {
    PageEffects effects;
    if (!DeviceOnline(context_))
        Refuse(effects, kTextNeedsConnectedMouse, kTextMouseOffline);
    return effects;
}

// The title is taken before the dialog, so the file gets the current profile's display name. A
// cancelled dialog returns only the title, with no exportedFile and exportFailed still false.
ProfileAction Profiles::Export() {
    ProfileAction action;
    action.title = Title();
    const std::optional<std::filesystem::path> file =
        context_.dialogs.ChooseSaveFile(ExchangeFileKind::ProfileExport);
    if (!file)
        return action;
    const bool lighting = CurrentDescription(context_).lighting;
    if (ExportProfile(context_.device.store, CurrentProfile(context_), action.title, lighting,
                      *file)) {
        action.exportedFile = *file;
    } else {
        Trace(TraceLevel::Warning, "profile export: %s could not be written",
              file->string().c_str());
        action.exportFailed = true;
    }
    return action;
}

// The title is read after the import, because an applied import can rename the current profile. A
// cancelled dialog or a result that was not applied leaves imported false and queues nothing.
ProfileAction Profiles::Import() {
    ProfileAction action;
    const std::optional<std::filesystem::path> file =
        context_.dialogs.ChooseOpenFile(ExchangeFileKind::ProfileImport);
    if (file) {
        const bool lighting = CurrentDescription(context_).lighting;
        ProfileImportResult result =
            ImportProfile(context_.device.store, CurrentProfile(context_), *file, lighting);
        if (result.applied) {
            action.imported = true;
            action.skippedSettings = std::move(result.skippedSettings);
            QueueChange(context_, action.effects, kTaskWriteAllSettings);
        }
    }
    action.title = Title();
    return action;
}

// The step's title replaces the earlier one, so the last step's title wins. The flags are OR-ed
// and the skipped settings are appended in step order. An earlier exportedFile is kept when a
// later step has none.
void Profiles::Absorb(ProfileAction& into, ProfileAction step) const {
    into.effects.Merge(step.effects);
    into.title = std::move(step.title);
    into.imported = into.imported || step.imported;
    into.skippedSettings.insert(into.skippedSettings.end(), step.skippedSettings.begin(),
                                step.skippedSettings.end());
    if (step.exportedFile)
        into.exportedFile = std::move(step.exportedFile);
    into.exportFailed = into.exportFailed || step.exportFailed;
}

// Carry starts from the current title, so an empty request list returns it unchanged. Example:
// [Switch 3, Export] makes profile 3 current before the save dialog opens, so the file holds
// profile 3.
ProfileAction Profiles::Carry(const std::vector<ChooserRequest>& requests) {
    ProfileAction action;
    action.title = Title();
    for (const ChooserRequest& request : requests) {
        switch (request.kind) {
            case ChooserRequestKind::Switch:
                Absorb(action, SwitchTo(request.profile));
                break;
            case ChooserRequestKind::Import:
                Absorb(action, Import());
                break;
            case ChooserRequestKind::Export:
                Absorb(action, Export());
                break;
        }
    }
    return action;
}

}  // namespace quillora
