#pragma once

// The lighting page: the current profile's lighting mode and the brightness, speed and
// colours of that mode. Each mode of a profile is one light record; every change
// writes the shown record back and queues the lighting write, which sends the
// session's current lighting mode, so the page keeps that in step with the mode shown.
//
// Call Refresh when the page is shown or the profile changed, before any action.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pages/PageContext.h"
#include "pages/PaletteModel.h"
#include "store/Records.h"

namespace quillora {

inline constexpr int kTextLightBrightness = 278;
inline constexpr int kTextLightSpeed = 279;
inline constexpr int kTextLightResetTitle = 276;
inline constexpr int kTextLightResetQuestion = 275;

// config_func bits: which controls a mode uses.
inline constexpr int kLightUsesBrightness = 0x1;
inline constexpr int kLightUsesSpeed = 0x2;
inline constexpr int kLightUsesColour = 0x10;
inline constexpr int kLightUsesSlots = 0x800;

// The sliders run from 0 to these positions.
inline constexpr int kLightBrightnessLast = 4;
inline constexpr int kLightSpeedLast = 4;
inline constexpr int kLightSlotCount = 7;

struct LightModeItem {
    std::u16string caption;  // the text the record's `reserved` names
    int mode = 0;
};

// How tall the page's background panel is drawn for what the mode shows.
enum class LightPanelSize { Short, Medium, Tall };

struct LightModeView {
    bool exists = false;  // the profile has a record for the mode
    int mode = 0;
    int configFunc = 0;
    bool showBrightness = false;
    int brightness = 0;
    std::u16string brightnessLine;
    bool showSpeed = false;
    int speed = 0;
    std::u16string speedLine;
    bool showColours = false;
    bool showSlots = false;
    std::array<std::uint32_t, kLightSlotCount> slotColours{};
    int checkedSlot = 0;
    PaletteState colour;  // the preview, the R, G, B edits and the checked fixed button
    LightPanelSize panel = LightPanelSize::Short;
};

struct LightingView {
    std::vector<LightModeItem> modes;
    std::optional<int> selectedMode;  // index into modes
    LightModeView shown;
};

struct LightingResult {
    PageEffects effects;
    LightModeView shown;
};

struct LightChannelResult {
    PageEffects effects;
    LightModeView shown;
    ChannelEdit edit;
};

class LightingPage {
  public:
    explicit LightingPage(PageContext& context);

    // Creates the profile's default records when it has none, lists the modes and
    // shows the active one.
    LightingView Refresh();

    // `mode` must be one the profile has a record for (refused otherwise).
    LightingResult ModeChosen(int mode);

    // The sliders: while dragging only the value line changes; the release stores.
    std::u16string BrightnessDragged(int position) const;
    LightingResult BrightnessReleased(int position);
    std::u16string SpeedDragged(int position) const;
    LightingResult SpeedReleased(int position);

    // The colour section (refused when the mode does not show it).
    LightingResult FixedColourClicked(int index);
    LightingResult PaletteChanged(std::uint32_t colour);
    LightChannelResult ChannelCommitted(ColourChannel channel, int typed);
    // A colour slot button checked (0-6): the next colour goes into it. Nothing is
    // written; refused when the mode has no slots.
    LightingResult SlotChecked(int slot);

    PageEffects Reset();

    const LightModeView& Shown() const { return shown_; }
    const std::vector<LightModeItem>& Modes() const { return modes_; }

  private:
    void Show(int mode);
    LightingResult ApplyColour();
    void WriteRecord(PageEffects& effects);
    LightingResult Refused(const char* what) const;

    PageContext& context_;
    std::vector<LightModeItem> modes_;
    LightRecord record_;
    LightModeView shown_;
    PaletteModel palette_;
};

// The fixed colour buttons of the page's colour section, in button order.
std::vector<std::uint32_t> LightingFixedColours();

// "Brightness: 75%" for brightness 3 (0 to 4 in quarters; 4 or more is 100 %).
std::u16string BrightnessLine(const std::u16string& caption, int brightness);
// "Speed: 2".
std::u16string SpeedLine(const std::u16string& caption, int speed);

}  // namespace quillora
