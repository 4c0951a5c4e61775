/*
 * Runs the lighting page of the current profile. Refresh makes sure default light records exist,
 * lists the profile's modes and shows the active one. Show loads one mode's record into record_
 * and builds shown_, which says which controls the mode's config_func enables and which panel size
 * fits them. Each edit action first checks that the shown mode offers that control, then changes
 * record_ and shown_, stores the record and queues a lighting write. Actions on a control the mode
 * lacks come back refused with nothing changed. The actions work on the record_ and shown_ that
 * Refresh or ModeChosen left.
 */
#include "pages/LightingPage.h"

#include <algorithm>

#include "app/Decimal.h"
#include "app/Trace.h"
#include "device/DeviceTask.h"
#include "protocol/DefaultLights.h"

namespace quillora {
namespace {

// The seven colour fields as unsigned colours in field order; SetSlots below writes them back the
// same way.
std::array<std::uint32_t, kLightSlotCount> SlotsOf(const LightRecord& r) {
    return {static_cast<std::uint32_t>(r.color_value1), static_cast<std::uint32_t>(r.color_value2),
            static_cast<std::uint32_t>(r.color_value3), static_cast<std::uint32_t>(r.color_value4),
            static_cast<std::uint32_t>(r.color_value5), static_cast<std::uint32_t>(r.color_value6),
            static_cast<std::uint32_t>(r.color_value7)};
}

void SetSlots(LightRecord& r, const std::array<std::uint32_t, kLightSlotCount>& slots) {
    int* fields[kLightSlotCount] = {&r.color_value1, &r.color_value2, &r.color_value3,
                                    &r.color_value4, &r.color_value5, &r.color_value6,
                                    &r.color_value7};
    for (int i = 0; i < kLightSlotCount; ++i)
        *fields[i] = static_cast<int>(slots[i]);
}

}  // namespace

std::vector<std::uint32_t> LightingFixedColours() {
    return {MakeColour(255, 0, 0),   MakeColour(240, 0, 255),  MakeColour(0, 12, 255),
            MakeColour(0, 255, 252), MakeColour(0, 255, 6),    MakeColour(255, 222, 0),
            MakeColour(255, 72, 0),  MakeColour(255, 255, 255)};
}

std::u16string BrightnessLine(const std::u16string& caption, int brightness) {
    // Each brightness step is 25 percent, so a brightness of 2 within the range reads 50%; values
    // outside 0 to kLightBrightnessLast are clamped first.
    const int percent = std::clamp(brightness, 0, kLightBrightnessLast) * 25;
    return caption + u": " + IntToDecimal(percent) + u"%";
}

std::u16string SpeedLine(const std::u16string& caption, int speed) {
    return caption + u": " + IntToDecimal(speed);
}

LightingPage::LightingPage(PageContext& context)
    : context_(context), palette_(0, LightingFixedColours()) {}

LightingView LightingPage::Refresh() {
    LightingView view;
    // The old modes and the shown mode are cleared first, so a profile below 1 yields an empty
    // view and an empty shown_.
    modes_.clear();
    shown_ = {};
    const int profile = CurrentProfile(context_);
    if (profile < 1)
        return view;
    DataStore& store = context_.device.store;
    // Runs before the listing, so any records it adds are listed too.
    EnsureDefaultLights(store, profile, CurrentDescription(context_).lightModes);

    std::vector<LightRecord> records;
    store.ListLights(profile, records);
    for (const LightRecord& r : records)
        modes_.push_back({context_.text(r.reserved), r.mode});

    const int active = store.GetActiveLightMode(profile);
    // If several records share the active mode, the last one's index is selected; if none does,
    // selectedMode keeps the view's default.
    for (std::size_t i = 0; i < modes_.size(); ++i) {
        if (modes_[i].mode == active)
            view.selectedMode = static_cast<int>(i);
    }
    // Show also writes the active mode back to the store and the session, so every Refresh sets it
    // again.
    Show(active);
    view.modes = modes_;
    view.shown = shown_;
    return view;
}

void LightingPage::Show(int mode) {
    const int profile = CurrentProfile(context_);
    LightRecord record;
    // A missing record sets only exists and mode; the rest of shown_ stays as it was and the
    // active mode is not changed.
    if (!context_.device.store.GetLight(profile, mode, record)) {
        shown_.exists = false;
        shown_.mode = mode;
        return;
    }
    // Showing a mode makes it active both in the store and in the session's currentLightMode.
    context_.device.store.SetActiveLightMode(profile, mode);
    context_.device.session.Update([&](DeviceState& s) { s.currentLightMode = mode; });
    record_ = record;

    LightModeView shown;
    shown.exists = true;
    shown.mode = mode;
    shown.configFunc = record.config_func;
    shown.showBrightness = (record.config_func & kLightUsesBrightness) != 0;
    shown.brightness = std::clamp(record.brightness, 0, kLightBrightnessLast);
    shown.brightnessLine = BrightnessLine(context_.text(kTextLightBrightness), record.brightness);
    shown.showSpeed = (record.config_func & kLightUsesSpeed) != 0;
    shown.speed = std::clamp(record.speed, 0, kLightSpeedLast);
    shown.speedLine = SpeedLine(context_.text(kTextLightSpeed), record.speed);
    shown.showColours = (record.config_func & kLightUsesColour) != 0;
    shown.showSlots = (record.config_func & kLightUsesSlots) != 0;
    shown.slotColours = SlotsOf(record);
    // Showing a mode checks the first slot and loads the palette with color_value1, whichever slot
    // was checked before.
    shown.checkedSlot = 0;
    palette_.SetColour(static_cast<std::uint32_t>(record.color_value1));
    shown.colour = palette_.State();
    // Colour controls need the tall panel, brightness or speed alone the medium one, and a mode
    // with none of these the short one.
    if (shown.showColours)
        shown.panel = LightPanelSize::Tall;
    else if (shown.showBrightness || shown.showSpeed)
        shown.panel = LightPanelSize::Medium;
    else
        shown.panel = LightPanelSize::Short;
    shown_ = shown;
}

// A refusal only traces; it returns the unchanged shown_ with effects.refused set.
LightingResult LightingPage::Refused(const char* what) const {
    Trace(TraceLevel::Info, "lighting page: %s is not offered for mode %d", what, shown_.mode);
    LightingResult result;
    result.effects.refused = true;
    result.shown = shown_;
    return result;
}

void LightingPage::WriteRecord(PageEffects& effects) {
    // A failed store update is only traced; the write to the mouse is queued anyway.
    if (!context_.device.store.UpdateLight(record_.mode, record_))
        Trace(TraceLevel::Warning, "lighting page: mode %d could not be stored", record_.mode);
    QueueChange(context_, effects, kTaskWriteLighting);
}

LightingResult LightingPage::ModeChosen(int mode) {
    LightRecord record;
    // Checked before Show, so an unknown mode is refused instead of turning shown_ into a missing
    // mode.
    if (!context_.device.store.GetLight(CurrentProfile(context_), mode, record))
        return Refused("the mode");
    Show(mode);
    LightingResult result;
    // Choosing a mode stores its record again and queues a lighting write, even though no setting
    // changed.
    WriteRecord(result.effects);
    result.shown = shown_;
    return result;
}

// Only builds the line for a drag in progress; nothing is stored until the release.
std::u16string LightingPage::BrightnessDragged(int position) const {
    return BrightnessLine(context_.text(kTextLightBrightness),
                          std::clamp(position, 0, kLightBrightnessLast));
}

LightingResult LightingPage::BrightnessReleased(int position) {
    if (!shown_.exists || !shown_.showBrightness)
        return Refused("brightness");
    // The released position is clamped, kept in record_ and mirrored into shown_ before the write.
    record_.brightness = std::clamp(position, 0, kLightBrightnessLast);
    shown_.brightness = record_.brightness;
    shown_.brightnessLine = BrightnessDragged(record_.brightness);
    LightingResult result;
    WriteRecord(result.effects);
    result.shown = shown_;
    return result;
}

std::u16string LightingPage::SpeedDragged(int position) const {
    return SpeedLine(context_.text(kTextLightSpeed), std::clamp(position, 0, kLightSpeedLast));
}

LightingResult LightingPage::SpeedReleased(int position) {
    if (!shown_.exists || !shown_.showSpeed)
        return Refused("speed");
    record_.speed = std::clamp(position, 0, kLightSpeedLast);
    shown_.speed = record_.speed;
    shown_.speedLine = SpeedDragged(record_.speed);
    LightingResult result;
    WriteRecord(result.effects);
    result.shown = shown_;
    return result;
}

LightingResult LightingPage::FixedColourClicked(int index) {
    // A fixed colour the palette rejects is refused in the same way as a control the mode lacks.
    if (!shown_.exists || !shown_.showColours || !palette_.FixedColourClicked(index))
        return Refused("the fixed colour");
    return ApplyColour();
}

LightingResult LightingPage::PaletteChanged(std::uint32_t colour) {
    if (!shown_.exists || !shown_.showColours)
        return Refused("the palette");
    palette_.PaletteChanged(colour);
    return ApplyColour();
}

LightChannelResult LightingPage::ChannelCommitted(ColourChannel channel, int typed) {
    if (!shown_.exists || !shown_.showColours) {
        LightingResult refused = Refused("the colour edit");
        return {refused.effects, refused.shown, {}};
    }
    const ChannelEdit edit = palette_.ChannelCommitted(channel, typed);
    LightingResult applied = ApplyColour();
    return {applied.effects, applied.shown, edit};
}

// Checking a slot only chooses where the next colour goes; nothing is stored or written.
LightingResult LightingPage::SlotChecked(int slot) {
    if (!shown_.exists || !shown_.showSlots || slot < 0 || slot >= kLightSlotCount)
        return Refused("the colour slot");
    shown_.checkedSlot = slot;
    LightingResult result;
    result.shown = shown_;
    return result;
}

LightingResult LightingPage::ApplyColour() {
    const std::uint32_t colour = palette_.State().colour;
    shown_.colour = palette_.State();
    // With slots, the colour replaces the checked slot and all seven fields are stored; without
    // slots, only the first colour field changes.
    if (shown_.showSlots) {
        shown_.slotColours[shown_.checkedSlot] = colour;
        SetSlots(record_, shown_.slotColours);
    } else {
        record_.color_value1 = static_cast<int>(colour);
        shown_.slotColours[0] = colour;
    }
    LightingResult result;
    WriteRecord(result.effects);
    result.shown = shown_;
    return result;
}

PageEffects LightingPage::Reset() {
    PageEffects effects;
    // Only a yes to the question queues the reset; the store is not changed here.
    if (context_.dialogs.Ask(kTextLightResetTitle, kTextLightResetQuestion))
        QueueChange(context_, effects, kTaskResetLighting);
    return effects;
}

}  // namespace quillora
