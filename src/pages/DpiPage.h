#pragma once

// The DPI and performance page: DPI levels and their colours, the level count and the
// DPI slider, report rate, lift-off distance, sensor options, the light-off timeout, the
// motion options and the button response time. Every action stores the current
// profile's setting first and then queues the write that sends it; the window draws
// from what Refresh and the actions return.
//
// "The mouse's active level" and the level count it was last shown with are the
// session's shownDpiIndex and shownDpiCount: the mouse's own DPI-button reports are
// compared with them, so the page keeps them in step when it makes a level active.
//
// Call Refresh after the mouse was read or the profile changed, before any action.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pages/PageContext.h"

namespace quillora {

inline constexpr int kTextDpiResetTitle = 253;
inline constexpr int kTextDpiResetQuestion = 258;
inline constexpr int kTextLightOffMinutes = 537;

// Levels 0 to 6 exist in the store; at most six are shown.
inline constexpr int kDpiStoredLevels = 7;
inline constexpr int kDpiMaxLevelCount = 6;
inline constexpr int kResponseTimeMaximum = 20;

struct DpiLevel {
    int value = 0;
    std::uint32_t colour = 0;
};

// An entry of a list or combo box: its caption and the value it stands for.
struct DpiListItem {
    std::u16string caption;
    int data = 0;
};

struct DpiSliderSetup {
    int positions = 520;
    int stepMode = 0;  // 0 leaves the slider's step mode as it is
    std::u16string minText;
    std::u16string maxText;
};

struct DpiPageView {
    std::vector<DpiListItem> reportRates;
    std::optional<int> selectedRate;  // index into reportRates
    std::array<DpiLevel, kDpiStoredLevels> levels{};
    int levelCount = kDpiMaxLevelCount;
    int selectedLevel = 0;
    DpiSliderSetup slider;
    int sliderPosition = 0;
    bool showLiftOff = true;
    bool liftOffTwoMillimetres = false;
    bool showSensor = true;
    std::array<bool, 3> sensorOptions{};  // bits 4, 8 and 16 of sensor_flag
    std::vector<DpiListItem> lightOffItems;
    std::optional<int> selectedLightOff;  // index into lightOffItems
    bool wakeUp = false;
    bool closeLight = false;
    int responseTime = 0;
};

// A level made active, selected or given a value.
struct DpiLevelResult {
    PageEffects effects;
    int selectedLevel = 0;
    int sliderPosition = 0;
    // The value the level shows now (after rounding and bounding of a typed value).
    int value = 0;
};

struct DpiColourResult {
    PageEffects effects;
    // The palette window was closed without a colour: nothing changed.
    bool cancelled = false;
    std::uint32_t colour = 0;
    int sliderPosition = 0;
};

struct DpiSliderResult {
    PageEffects effects;
    std::optional<int> level;  // the level that took the value; none when none is selected
    int value = 0;
};

struct DpiCountResult {
    PageEffects effects;
    std::vector<DpiLevel> levels;  // the levels now shown
    int selectedLevel = 0;
    int sliderPosition = 0;
};

struct DpiRateResult {
    PageEffects effects;
    std::optional<int> selectedRate;  // index into the rate list
};

struct ResponseTimeResult {
    PageEffects effects;
    int value = 0;
    bool writeBack = false;  // the edit shows `value` instead of what was typed
};

enum class MotionOption { WakeUp, CloseLight };

class DpiPage {
  public:
    explicit DpiPage(PageContext& context);

    DpiPageView Refresh();

    // The level control.
    DpiLevelResult LevelClicked(int level);
    DpiLevelResult LevelValueEdited(int level, int typed);
    DpiColourResult LevelColourClicked(int level);
    DpiLevelResult LevelSelectionNotified(int level);

    // The DPI slider: each position while dragging, then the release.
    DpiSliderResult SliderMoved(int position);
    PageEffects SliderReleased();

    DpiCountResult CountChosen(int count);
    PageEffects Apply();
    PageEffects ResetToDefaults();

    // `code` must be one of the offered rates (refused otherwise).
    PageEffects ReportRateChosen(int code);
    DpiRateResult ReportRateReset();

    PageEffects LiftOffChosen(bool twoMillimetres);
    PageEffects SensorOptionsToggled(bool first, bool second, bool third);
    // `data` must be one of the combo's entries (refused otherwise).
    PageEffects LightOffChosen(int data);
    PageEffects MotionOptionToggled(MotionOption option, bool checked);

    // The response-time edit: each text change, then the commit.
    ResponseTimeResult ResponseTimeEdited(int typed);
    PageEffects ResponseTimeCommitted();

    // What the last Refresh offered.
    const DpiPageView& View() const { return view_; }

  private:
    bool IsShownLevel(int level) const;
    int Sensor() const;
    int ActiveLevel() const;
    void MakeActive(int level);
    int SliderPositionOf(int level) const;
    DpiLevelResult SelectLevel(int level);

    PageContext& context_;
    DpiPageView view_;
};

// The report rates a capability offers, fastest last: 125 Hz to 8000 Hz with
// capability 7, else up to 1000 Hz.
std::vector<DpiListItem> ReportRateItems(int capability);
// The light-off combo's entries with the unit text; the value counts tens of seconds.
// A stored value none of them gives (another tool set it, or the mouse's own default)
// gets an item of its own in order, so the list shows what the mouse does.
std::vector<DpiListItem> LightOffItems(const std::u16string& minutes, int stored);

}  // namespace quillora
