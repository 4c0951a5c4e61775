/*
 * Runs the DPI, report rate, sensor and power page. Refresh reads every setting of the current
 * profile into a DpiPageView, keeps it as view_ and copies the shown level count and index into
 * the session. Most later events check their argument against view_, such as a shown level, an
 * offered rate or light-off entry, or a visible section. When the argument is outside, NotOffered
 * refuses the event; otherwise the event stores the value, updates view_ and queues the matching
 * device write. Slider drags and response time typing only store; releasing or committing queues
 * the write.
 */
#include "pages/DpiPage.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/Decimal.h"
#include "app/Trace.h"
#include "app/Utf8.h"
#include "device/DeviceTask.h"
#include "formats/DeviceDescription.h"
#include "pages/DpiRules.h"
#include "protocol/Sensor.h"

namespace quillora {
namespace {

// Builds the per-level setting key, e.g. level 2 with "_rgb" gives "dpi_group2_rgb".
std::string LevelKey(int level, const char* suffix) {
    return "dpi_group" + std::to_string(level) + suffix;
}

// An action on a control the page does not offer (a level not shown, a rate above the
// capability, a hidden section): nothing is stored or queued.
PageEffects NotOffered(const char* what, int value) {
    Trace(TraceLevel::Info, "DPI page: %s %d is not offered", what, value);
    PageEffects effects;
    effects.refused = true;
    return effects;
}

// Wraps the refusal in any result type with an `effects` member; all its other fields keep their
// defaults.
template <typename Result>
Result NotOfferedResult(const char* what, int value) {
    Result result;
    result.effects = NotOffered(what, value);
    return result;
}

// Gives the position of the first item carrying `data`, or nothing; it picks the shown selection
// and also tests whether a value is offered.
std::optional<int> IndexOfData(const std::vector<DpiListItem>& items, int data) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].data == data)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

std::vector<DpiListItem> ReportRateItems(int capability) {
    // Each item pairs its text with the code stored as report_rate; the codes do not rise with the
    // rate.
    std::vector<DpiListItem> items = {{u"125Hz", 8}, {u"250Hz", 4}, {u"500Hz", 2}, {u"1000Hz", 1}};
    // Only capability 7 adds the three higher rates; every other capability gets the four base
    // rates.
    if (capability == 7) {
        items.push_back({u"2000Hz", 16});
        items.push_back({u"4000Hz", 32});
        items.push_back({u"8000Hz", 64});
    }
    return items;
}

std::vector<DpiListItem> LightOffItems(const std::u16string& minutes, int stored) {
    constexpr std::array<int, 6> kMinutes = {1, 2, 5, 10, 20, 30};
    std::vector<DpiListItem> items;
    for (int m : kMinutes)
        items.push_back({IntToDecimal(m) + u" " + minutes, m * 6});
    const bool offered = std::any_of(items.begin(), items.end(), [stored](const DpiListItem& item) {
        return item.data == stored;
    });
    // A stored value in 1..255 that no item carries gets its own item, so the selection can show
    // it. For example, 45 reads "7.5" and goes before the first larger item, the 10-minute one
    // (60). A zero or larger value adds nothing and leaves no selection.
    if (stored > 0 && stored <= 255 && !offered) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", stored / 6.0);
        const auto at = std::find_if(items.begin(), items.end(), [stored](const DpiListItem& item) {
            return item.data > stored;
        });
        items.insert(at, {FromUtf8(text) + u" " + minutes, stored});
    }
    return items;
}

DpiPage::DpiPage(PageContext& context) : context_(context) {}

DpiPageView DpiPage::Refresh() {
    const DeviceState state = context_.device.session.Snapshot();
    const DeviceDescription description = CurrentDescription(context_);
    DpiPageView view;

    view.responseTime = StoredNumber(context_, "button_respondtime");

    view.reportRates = ReportRateItems(state.reportRateCapability);
    view.selectedRate = IndexOfData(view.reportRates, StoredNumber(context_, "report_rate"));

    // All kDpiStoredLevels levels are read, not only the shown ones.
    for (int i = 0; i < kDpiStoredLevels; ++i) {
        view.levels[i].value = StoredNumber(context_, LevelKey(i, "_value"));
        view.levels[i].colour =
            static_cast<std::uint32_t>(StoredNumber(context_, LevelKey(i, "_rgb")));
    }
    // A stored count outside 1..kDpiMaxLevelCount is clamped, and an index outside the shown
    // levels falls back to level 0, e.g. count 3 with stored index 5 selects level 0.
    view.levelCount = std::clamp(StoredNumber(context_, "dpi_count"), 1, kDpiMaxLevelCount);
    const int index = StoredNumber(context_, "dpi_index");
    view.selectedLevel = index >= 0 && index < view.levelCount ? index : 0;
    // ActiveLevel reads shownDpiIndex from the session, so level events compare against this copy.
    context_.device.session.Update([&](DeviceState& s) {
        s.shownDpiCount = view.levelCount;
        s.shownDpiIndex = view.selectedLevel;
    });

    view.slider.positions = state.sliderPositions;
    view.slider.stepMode = state.sliderStepMode;
    view.slider.minText = state.sliderMinText;
    view.slider.maxText = state.sliderMaxText;
    view.sliderPosition =
        DpiToSliderPosition(state.sensorCode, view.levels[view.selectedLevel].value);

    const int flags = StoredNumber(context_, "sensor_flag");
    view.showSensor = description.showSensor;
    // Bits 4, 8 and 16 of sensor_flag are the three sensor options.
    view.sensorOptions = {(flags & 4) != 0, (flags & 8) != 0, (flags & 16) != 0};
    view.showLiftOff = description.showLiftOff;
    // Lift-off is compared as text: only a stored "2" means two millimetres.
    view.liftOffTwoMillimetres = StoredSetting(context_, "liftoff_height") == u"2";

    view.lightOffItems =
        LightOffItems(context_.text(kTextLightOffMinutes), StoredNumber(context_, "sleep_light"));
    view.selectedLightOff = IndexOfData(view.lightOffItems, StoredNumber(context_, "sleep_light"));
    view.wakeUp = StoredNumber(context_, "move_wakeup") == 1;
    view.closeLight = StoredNumber(context_, "move_closelight") == 1;

    // Later events check their arguments against this kept copy, so Refresh must run before them.
    view_ = view;
    return view;
}

bool DpiPage::IsShownLevel(int level) const {
    return level >= 0 && level < view_.levelCount;
}

int DpiPage::Sensor() const {
    return context_.device.session.Snapshot().sensorCode;
}

int DpiPage::ActiveLevel() const {
    return context_.device.session.Snapshot().shownDpiIndex;
}

// Keeps the stored index, the session's active index and view_ in step.
void DpiPage::MakeActive(int level) {
    StoreNumber(context_, "dpi_index", level);
    context_.device.session.Update([&](DeviceState& s) { s.shownDpiIndex = level; });
    view_.selectedLevel = level;
}

int DpiPage::SliderPositionOf(int level) const {
    return DpiToSliderPosition(Sensor(), view_.levels[level].value);
}

DpiLevelResult DpiPage::SelectLevel(int level) {
    if (!IsShownLevel(level))
        return NotOfferedResult<DpiLevelResult>("level", level);
    DpiLevelResult result;
    StoreNumber(context_, "dpi_index", level);
    view_.selectedLevel = level;
    view_.sliderPosition = SliderPositionOf(level);
    // Choosing the level that is already active only moves the slider. A different level becomes
    // active, is written and shows the notice and save indicator.
    if (level != ActiveLevel()) {
        MakeActive(level);
        QueueTask(context_, result.effects, kTaskWriteDpiLevels);
        ShowDpiNotice(context_, result.effects, view_.levels[level].value);
        ShowSaveIndicator(context_, result.effects);
    }
    result.selectedLevel = level;
    result.sliderPosition = view_.sliderPosition;
    result.value = view_.levels[level].value;
    return result;
}

// Clicks and selection notifications share one path, so a notification repeating a click finds the
// level active and queues nothing.
DpiLevelResult DpiPage::LevelClicked(int level) {
    return SelectLevel(level);
}

DpiLevelResult DpiPage::LevelSelectionNotified(int level) {
    return SelectLevel(level);
}

DpiLevelResult DpiPage::LevelValueEdited(int level, int typed) {
    if (!IsShownLevel(level))
        return NotOfferedResult<DpiLevelResult>("level", level);
    DpiLevelResult result;
    // The value RoundTypedDpi returns for the current sensor, not the typed number, is shown,
    // stored and returned.
    const int value = RoundTypedDpi(Sensor(), typed);
    view_.levels[level].value = value;
    view_.selectedLevel = level;
    view_.sliderPosition = SliderPositionOf(level);
    StoreNumber(context_, LevelKey(level, "_value"), value);
    // Typing into the level that is already active changes only its value: one write,
    // and no notice, because the mouse stays on the same level.
    QueueTask(context_, result.effects, kTaskWriteDpiLevels);
    if (level != ActiveLevel()) {
        MakeActive(level);
        QueueTask(context_, result.effects, kTaskWriteDpiLevels);
        ShowDpiNotice(context_, result.effects, value);
        ShowSaveIndicator(context_, result.effects);
    }
    result.selectedLevel = level;
    result.sliderPosition = view_.sliderPosition;
    result.value = value;
    return result;
}

DpiColourResult DpiPage::LevelColourClicked(int level) {
    if (!IsShownLevel(level))
        return NotOfferedResult<DpiColourResult>("level", level);
    DpiColourResult result;
    const std::uint32_t colour = context_.dialogs.ChooseColour(view_.levels[level].colour);
    // A zero colour from the dialog is taken as a cancel: the old colour and slider position come
    // back and nothing is stored or queued.
    if (colour == 0) {
        result.cancelled = true;
        result.colour = view_.levels[level].colour;
        result.sliderPosition = view_.sliderPosition;
        return result;
    }
    view_.levels[level].colour = colour;
    StoreNumber(context_, LevelKey(level, "_rgb"), static_cast<int>(colour));
    view_.sliderPosition = SliderPositionOf(level);
    QueueTask(context_, result.effects, kTaskWriteDpiColors);
    ShowDpiNotice(context_, result.effects, view_.levels[level].value);
    ShowSaveIndicator(context_, result.effects);
    result.colour = colour;
    result.sliderPosition = view_.sliderPosition;
    return result;
}

DpiSliderResult DpiPage::SliderMoved(int position) {
    DpiSliderResult result;
    const int level = view_.selectedLevel;
    if (!IsShownLevel(level))
        return result;
    // The position is held within 0..positions, and the max with 0 keeps that range valid when no
    // positions are reported; 120 on a 100-position slider becomes 100.
    const int bounded = std::clamp(position, 0, std::max(view_.slider.positions, 0));
    const int value = DpiOfSliderPosition(Sensor(), bounded);
    view_.levels[level].value = value;
    view_.sliderPosition = bounded;
    // Dragging only stores each value; SliderReleased queues the write to the mouse.
    StoreNumber(context_, LevelKey(level, "_value"), value);
    result.level = level;
    result.value = value;
    return result;
}

PageEffects DpiPage::SliderReleased() {
    PageEffects effects;
    QueueChange(context_, effects, kTaskWriteDpiLevels);
    return effects;
}

DpiCountResult DpiPage::CountChosen(int count) {
    // Counts outside 1..kDpiMaxLevelCount are refused here, not clamped as Refresh does.
    if (count < 1 || count > kDpiMaxLevelCount)
        return NotOfferedResult<DpiCountResult>("level count", count);
    DpiCountResult result;
    StoreNumber(context_, "dpi_count", count);
    view_.levelCount = count;
    // The newly shown levels are reloaded from the store and returned so the controls can fill
    // them.
    for (int i = 0; i < count; ++i) {
        view_.levels[i].value = StoredNumber(context_, LevelKey(i, "_value"));
        view_.levels[i].colour =
            static_cast<std::uint32_t>(StoredNumber(context_, LevelKey(i, "_rgb")));
        result.levels.push_back(view_.levels[i]);
    }
    int active = ActiveLevel();
    // An active level that the new count hides moves to the last shown one: active 4 with count 3
    // becomes 2, and that index is stored.
    if (active >= count || active < 0) {
        active = count - 1;
        StoreNumber(context_, "dpi_index", active);
    }
    context_.device.session.Update([&](DeviceState& s) {
        s.shownDpiCount = count;
        s.shownDpiIndex = active;
    });
    view_.selectedLevel = active;
    view_.sliderPosition = SliderPositionOf(active);
    QueueChange(context_, result.effects, kTaskWriteDpiLevels);
    result.selectedLevel = active;
    result.sliderPosition = view_.sliderPosition;
    return result;
}

PageEffects DpiPage::Apply() {
    PageEffects effects;
    QueueChange(context_, effects, kTaskWriteDpiLevels);
    return effects;
}

PageEffects DpiPage::ResetToDefaults() {
    PageEffects effects;
    // The defaults task is queued only on a confirmed question; a cancel returns empty effects.
    if (context_.dialogs.Ask(kTextDpiResetTitle, kTextDpiResetQuestion))
        QueueChange(context_, effects, kTaskResetDpiToDefaults);
    return effects;
}

PageEffects DpiPage::ReportRateChosen(int code) {
    // Only a code in the current list is accepted, so a higher rate is refused unless the
    // capability offered it.
    if (!IndexOfData(view_.reportRates, code))
        return NotOffered("report rate", code);
    PageEffects effects;
    StoreNumber(context_, "report_rate", code);
    // The same code is stored under both report_rate and report_rate_wireless.
    StoreNumber(context_, "report_rate_wireless", code);
    view_.selectedRate = IndexOfData(view_.reportRates, code);
    QueueChange(context_, effects, kTaskWriteReportRate);
    return effects;
}

DpiRateResult DpiPage::ReportRateReset() {
    const std::string path = DescriptionFilePath(context_.device.applicationFolder,
                                                 context_.device.session.Snapshot().openModelAttr);
    const SettingValues defaults = ReadReportRateDefault(path);
    if (defaults.empty()) {
        // Without a default there is nothing to go back to; storing nothing and sending
        // the old rate would only look like a reset.
        Trace(TraceLevel::Warning, "DPI page: %s has no report rate default", path.c_str());
        DpiRateResult result;
        result.effects.refused = true;
        result.selectedRate = view_.selectedRate;
        return result;
    }
    DpiRateResult result;
    // Every default pair goes to the current profile, but only the first pair's value picks the
    // shown rate; a value not in the list leaves no selection.
    for (const auto& [key, value] : defaults)
        context_.device.store.SetSetting(CurrentProfile(context_), key, value);
    view_.selectedRate = IndexOfData(view_.reportRates, DecimalToInt(defaults.front().second));
    QueueChange(context_, result.effects, kTaskWriteReportRate);
    result.selectedRate = view_.selectedRate;
    return result;
}

PageEffects DpiPage::LiftOffChosen(bool twoMillimetres) {
    if (!view_.showLiftOff)
        return NotOffered("lift-off section", 0);
    PageEffects effects;
    StoreNumber(context_, "liftoff_height", twoMillimetres ? 2 : 1);
    view_.liftOffTwoMillimetres = twoMillimetres;
    QueueChange(context_, effects, kTaskWriteSensorOptions);
    return effects;
}

PageEffects DpiPage::SensorOptionsToggled(bool first, bool second, bool third) {
    if (!view_.showSensor)
        return NotOffered("sensor section", 0);
    PageEffects effects;
    // E.g. first and third checked stores 4 + 16 = 20.
    StoreNumber(context_, "sensor_flag", 4 * first + 8 * second + 16 * third);
    view_.sensorOptions = {first, second, third};
    QueueChange(context_, effects, kTaskWriteSensorOptions);
    return effects;
}

PageEffects DpiPage::LightOffChosen(int data) {
    const std::optional<int> index = IndexOfData(view_.lightOffItems, data);
    if (!index)
        return NotOffered("light-off entry", data);
    PageEffects effects;
    StoreNumber(context_, "sleep_light", data);
    view_.selectedLightOff = index;
    QueueChange(context_, effects, kTaskWritePowerOptions);
    return effects;
}

PageEffects DpiPage::MotionOptionToggled(MotionOption option, bool checked) {
    PageEffects effects;
    // Any option other than WakeUp sets move_closelight; both go out in the same power options
    // write.
    if (option == MotionOption::WakeUp) {
        StoreNumber(context_, "move_wakeup", checked ? 1 : 0);
        view_.wakeUp = checked;
    } else {
        StoreNumber(context_, "move_closelight", checked ? 1 : 0);
        view_.closeLight = checked;
    }
    QueueChange(context_, effects, kTaskWritePowerOptions);
    return effects;
}

ResponseTimeResult DpiPage::ResponseTimeEdited(int typed) {
    ResponseTimeResult result;
    // The typed number is held within 0..kResponseTimeMaximum, and writeBack tells the edit to
    // show the bound: -3 shows 0. The value is stored but not sent until ResponseTimeCommitted.
    result.value = std::clamp(typed, 0, kResponseTimeMaximum);
    result.writeBack = result.value != typed;
    view_.responseTime = result.value;
    StoreNumber(context_, "button_respondtime", result.value);
    return result;
}

PageEffects DpiPage::ResponseTimeCommitted() {
    PageEffects effects;
    // Stores view_'s bounded value again before queueing, so the write carries the last edit's
    // result.
    StoreNumber(context_, "button_respondtime", view_.responseTime);
    QueueChange(context_, effects, kTaskWritePowerOptions);
    return effects;
}

}  // namespace quillora
