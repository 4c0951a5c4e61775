/*
 * Builds and changes the settings page's values from the settings registry, the autostart entry
 * and the language callbacks in SettingsEnvironment, and offers the update requests as free
 * functions. Open reads the stored values once. Each setter writes its single value at once and
 * returns what the controls should show. Device tasks come only from the update check, an accepted
 * update notice and restore defaults. A language is offered only when it is both in the fixed list
 * and in availableLanguages.
 */
#include "pages/SettingsPage.h"

#include <algorithm>
#include <array>

#include "app/SettingsRegistry.h"
#include "app/Trace.h"
#include "device/DeviceTask.h"
#include "pages/RestoreDefaults.h"

namespace quillora {
namespace {

constexpr const char* kAutorunMinimize = "autorun_minimize";
constexpr const char* kExitMode = "exit_mode";

struct OfferedLanguage {
    const char16_t* caption;
    int language;
};

// Each language under its own name, whatever the interface language is.
constexpr std::array<OfferedLanguage, 7> kOfferedLanguages = {{
    {u"简体中文", 2052},
    {u"English", 1033},
    {u"繁体中文", 1028},
    {u"日本語にほんご", 1041},
    {u"한국어", 1042},
    {u"Українська Мова", 1058},
    {u"Polski", 1045},
}};

// Registry flags are stored as the text "1" or "0". Open reads them back as integers and compares
// them with 1.
const char* Flag(bool on) {
    return on ? "1" : "0";
}

}  // namespace

PageEffects CheckApplicationVersion(const PageContext& context) {
    PageEffects effects;
    QueueTask(context, effects, kTaskCheckAppVersion);
    return effects;
}

// A single snapshot is taken, so both checks see the same update state.
PageEffects AcceptUpdateNotice(const PageContext& context) {
    PageEffects effects;
    const DeviceState state = context.device.session.Snapshot();
    if (state.appUpdateState != 1) {
        Refuse(effects, kTextUpdateNoticeCaption, kTextNothingNewer);
        return effects;
    }
    if (state.appUpdateViaWebsite) {
        effects.refused = true;
        return effects;
    }
    QueueTask(context, effects, kTaskUpdateApplication);
    return effects;
}

// The loop walks the fixed list, not `available`, so the order is the list's and codes outside the
// list are dropped. selected indexes items, not kOfferedLanguages. Example: available {1033, 1045}
// with current 1045 gives two items and selected 1.
LanguageList LanguageItems(const std::vector<int>& available, int current) {
    LanguageList list;
    for (const OfferedLanguage& offered : kOfferedLanguages) {
        if (std::find(available.begin(), available.end(), offered.language) == available.end())
            continue;
        if (offered.language == current)
            list.selected = static_cast<int>(list.items.size());
        list.items.push_back({offered.caption, offered.language});
    }
    return list;
}

SettingsPage::SettingsPage(const PageContext& context, SettingsEnvironment environment)
    : context_(context), environment_(std::move(environment)) {}

SettingsPageState SettingsPage::Open() const {
    SettingsRegistry& registry = context_.device.registry;
    SettingsPageState state;
    // Without a currentLanguage callback the value 0 is used. It matches no offered language, so
    // selected stays -1.
    const int current = environment_.currentLanguage ? environment_.currentLanguage() : 0;
    state.languages = LanguageItems(environment_.availableLanguages, current);
    // The minimise box is enabled only while the autostart entry exists. Otherwise all three
    // start-up fields stay false, whatever autorun_minimize holds.
    if (environment_.autoStart.IsEnabled()) {
        state.startup.autoStartChecked = true;
        state.startup.minimiseEnabled = true;
        state.startup.minimiseChecked = registry.ReadInt(kAutorunMinimize) == 1;
    }
    state.closeHides = registry.ReadInt(kExitMode) == 1;
    return state;
}

LanguageChoice SettingsPage::ChooseLanguage(int language) {
    LanguageChoice choice;
    // Running LanguageItems with the chosen language as current tests membership in both lists at
    // once. The registry is written before the window's setLanguage callback runs.
    const LanguageList offered = LanguageItems(environment_.availableLanguages, language);
    if (offered.selected < 0) {
        choice.effects.refused = true;
        return choice;
    }
    context_.device.registry.WriteLanguage(language);
    if (environment_.setLanguage)
        environment_.setLanguage(language);
    choice.textsChanged = true;
    choice.language = language;
    choice.font = kLanguageChosenFont;
    return choice;
}

StartupChange SettingsPage::SetAutoStart(bool checked) {
    StartupChange change;
    change.boxes.autoStartChecked = checked;
    // Checking shows the minimise box enabled but cleared, and leaves the stored autorun_minimize
    // as it was.
    if (checked) {
        change.boxes.minimiseEnabled = true;
        change.boxes.minimiseChecked = false;
        change.entryChanged = environment_.autoStart.Enable(environment_.executablePath);
    } else {
        context_.device.registry.WriteString(kAutorunMinimize, "0");
        change.entryChanged = environment_.autoStart.Disable();
    }
    // A failure is only traced. The boxes are returned as clicked either way.
    if (!change.entryChanged) {
        Trace(TraceLevel::Warning, "settings page: the autostart entry %s could not be %s",
              environment_.autoStart.FilePath().c_str(), checked ? "written" : "removed");
    }
    return change;
}

PageEffects SettingsPage::SetStartMinimised(bool checked) {
    context_.device.registry.WriteString(kAutorunMinimize, Flag(checked));
    return {};
}

PageEffects SettingsPage::SetCloseHides(bool firstRadio) {
    context_.device.registry.WriteString(kExitMode, Flag(firstRadio));
    return {};
}

PageEffects SettingsPage::CheckForUpdates() {
    return CheckApplicationVersion(context_);
}

PageEffects SettingsPage::RestoreDefaults() {
    return quillora::RestoreDefaults(context_);
}

}  // namespace quillora
