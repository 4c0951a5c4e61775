#pragma once

// The settings page: interface language, start at log-on, start minimised, what the
// close button does, the update check and restore defaults. Its values live in the
// settings registry and the XDG autostart entry; the mouse is not involved (except for
// restore defaults).

#include <functional>
#include <string>
#include <vector>

#include "app/AutoStartEntry.h"
#include "pages/PageContext.h"

namespace quillora {

inline constexpr int kTextLanguageLabel = 600;
inline constexpr int kTextStartupLabel = 603;
inline constexpr int kTextStartAtLogOn = 604;
inline constexpr int kTextStartMinimised = 605;
inline constexpr int kTextCloseLabel = 607;
inline constexpr int kTextCloseHides = 608;
inline constexpr int kTextCloseExits = 609;
inline constexpr int kTextRestoreDefaultsButton = 611;
inline constexpr int kTextCheckForUpdates = 612;
inline constexpr int kTextUpdateNoticeCaption = 581;
inline constexpr int kTextNothingNewer = 580;

// The font the window takes once the user has picked a language.
inline constexpr char16_t kLanguageChosenFont[] = u"Open Sans Semibold";

// What the settings page needs besides the page context.
struct SettingsEnvironment {
    AutoStartEntry& autoStart;
    // The program's full path, as the autostart entry starts it.
    std::string executablePath;
    // The languages config.xml lists (chosen from at start-up).
    std::vector<int> availableLanguages;
    // The current interface language, and how it is changed for the whole window.
    std::function<int()> currentLanguage;
    std::function<void(int language)> setLanguage;
};

struct LanguageItem {
    std::u16string caption;
    int language = 0;
    bool operator==(const LanguageItem&) const = default;
};

// The language combo box: the offered languages in their fixed order, and the index of
// the current one (-1 when it is not among them).
struct LanguageList {
    std::vector<LanguageItem> items;
    int selected = -1;
};

// The languages of the fixed list that are among `available`, in the list's order.
LanguageList LanguageItems(const std::vector<int>& available, int current);

// The two start-up boxes.
struct StartupBoxes {
    bool autoStartChecked = false;
    bool minimiseEnabled = false;
    bool minimiseChecked = false;
    bool operator==(const StartupBoxes&) const = default;
};

struct SettingsPageState {
    LanguageList languages;
    StartupBoxes startup;
    // The first close radio ("keep running in the tray") is checked; else the second.
    bool closeHides = false;
};

struct LanguageChoice {
    PageEffects effects;
    // Every interface text is to be set again (in every page), with `font`.
    bool textsChanged = false;
    int language = 0;
    std::u16string font;
};

struct StartupChange {
    PageEffects effects;
    StartupBoxes boxes;
    // The autostart entry was written (checked) or removed (unchecked); when not, the
    // boxes still show what the user clicked until the page is opened again.
    bool entryChanged = false;
};

// The application version check (task 23), as the update button asks for it.
PageEffects CheckApplicationVersion(const PageContext& context);
// The notice of a newer application version accepted: the download and installer
// (task 26), only while the last check found a newer version; refused with (581, 580)
// otherwise. A copy installed by the package manager is refused without a message: its
// notice points to the website instead.
PageEffects AcceptUpdateNotice(const PageContext& context);

class SettingsPage {
  public:
    SettingsPage(const PageContext& context, SettingsEnvironment environment);

    // What the page shows when it is built.
    SettingsPageState Open() const;

    // A language item chosen, by its language. One the list does not offer is refused
    // (nothing stored, nothing changes).
    LanguageChoice ChooseLanguage(int language);

    // The start-at-log-on box checked or unchecked. Unchecking also stores
    // "autorun_minimize" 0 and clears and disables the minimise box.
    StartupChange SetAutoStart(bool checked);
    // The minimise box toggled: "autorun_minimize" 1 or 0.
    PageEffects SetStartMinimised(bool checked);
    // The close radios: "exit_mode" 1 when the first (hide into the tray) is checked.
    PageEffects SetCloseHides(bool firstRadio);

    // The update button: the application version check (task 23).
    PageEffects CheckForUpdates();
    // The restore-defaults button (the shared rule).
    PageEffects RestoreDefaults();

  private:
    const PageContext& context_;
    SettingsEnvironment environment_;
};

}  // namespace quillora
