/*
 * Reads the mouse's identity on every call and, the first time a model is read, its settings,
 * writing both into the session state, the data store and the view. ReadConfiguration runs
 * TakeDeviceInfo to refresh the sensor limits, battery and connection flag. It stops when the flag
 * is zero, and calls QuerySettings only when the model type is newly added to devicesRead.
 * QuerySettings sends short queries one after another. A failed send, a mismatched reply or a
 * rejected decode skips only that group of settings. ReadKind picks the sensor lookup mode and
 * decides whether the firmware version is queried.
 */
#include "protocol/ConfigRead.h"

#include <string>

#include "app/Decimal.h"
#include "app/Trace.h"
#include "app/Utf8.h"
#include "device/DeviceInfo.h"
#include "protocol/CommandCatalogue.h"
#include "protocol/LinkState.h"
#include "protocol/ReplyDecoders.h"
#include "protocol/Sensor.h"

namespace quillora {
namespace {

// Settings are stored as decimal text; for example 1000 becomes u"1000".
std::u16string Decimal(int value) {
    return FromUtf8(std::to_string(value));
}

// One query; the reply (33 bytes as read) when the mouse acknowledged it.
std::optional<ReportFrame> Query(DeviceContext& context, std::uint8_t code) {
    // SendCommand leaves the reply in the same frame, which is why the frame's command byte is
    // compared with code afterwards.
    ReportFrame frame = cmd::MakeQuery(code);
    if (!context.link.SendCommand(frame, FrameSize::Short)) {
        Trace(TraceLevel::Warning, "read: query 0x%02X failed", code);
        return std::nullopt;
    }
    // A late reply to an earlier query can end this one's wait; its bytes mean
    // something else, so they are not stored as this query's answer.
    if (frame[reply::kCommand] != code) {
        Trace(TraceLevel::Warning, "read: query 0x%02X answered by a reply to 0x%02X", code,
              frame[reply::kCommand]);
        return std::nullopt;
    }
    return frame;
}

// Decoders see only the short frame's length, not the whole ReportFrame.
ReplyBytes Bytes(const ReportFrame& frame) {
    return ReplyBytes(frame.data(), ToBytes(FrameSize::Short));
}

// No query uses another query's reply. A group whose query or decode fails keeps its stored
// values, and the later groups still run.
void QuerySettings(DeviceContext& context, int profile, int sensor, ReadKind kind) {
    DataStore& store = context.store;
    auto set = [&](const char* key, int value) { store.SetSetting(profile, key, Decimal(value)); };

    Query(context, cmd::kPreReadQuery);  // answered, and its reply means nothing to us

    // The single decoded rate is written under both the wired and the wireless keys.
    if (auto r = Query(context, cmd::kGetReportRate)) {
        if (auto rate = DecodeReportRate(Bytes(*r))) {
            set("report_rate", *rate);
            set("report_rate_wireless", *rate);
        }
    }
    if (auto r = Query(context, cmd::kGetDpiLevels)) {
        // dpi_flag and dpi_count both take the level count. Only the levels the decoder filled are
        // stored, so an empty slot keeps its stored value.
        if (auto levels = DecodeDpiLevels(Bytes(*r), sensor)) {
            set("dpi_flag", levels->level_count);
            set("dpi_count", levels->level_count);
            set("dpi_index", levels->selected_level);
            for (int i = 0; i < 6; ++i) {
                if (levels->dpi[i]) {
                    set(("dpi_group" + std::to_string(i) + "_value").c_str(), *levels->dpi[i]);
                }
            }
        }
    }
    if (auto r = Query(context, cmd::kGetDpiColors)) {
        if (auto colors = DecodeDpiColors(Bytes(*r))) {
            for (int i = 0; i < 6; ++i) {
                set(("dpi_group" + std::to_string(i) + "_rgb").c_str(), (*colors)[i]);
            }
        }
    }
    if (auto r = Query(context, cmd::kGetLighting)) {
        if (auto light = DecodeLighting(Bytes(*r))) {
            // The decoded mode becomes current in the session and in the profile before its
            // brightness and speed are written. When the store has no record for that mode, only
            // the mode changes.
            context.session.Update([&](DeviceState& s) { s.currentLightMode = light->mode; });
            store.SetActiveLightMode(profile, light->mode);
            LightRecord record;
            if (store.GetLight(profile, light->mode, record)) {
                record.brightness = light->brightness;
                record.speed = light->speed;
                store.UpdateLight(light->mode, record);
            }
        }
    }
    if (auto r = Query(context, cmd::kGetSensorOptions)) {
        if (auto options = DecodeSensorOptions(Bytes(*r))) {
            set("liftoff_height", options->liftoff_height);
            // The mouse holds two of the three sensor options; the third (bit 16) lives
            // only in the profile, so the read keeps it rather than clearing it.
            constexpr int kStoredOnlyOption = 16;
            std::u16string stored;
            // The stored bit is merged with the mouse's flags. Example: mouse flags 3 and a stored
            // "17" give 3 | (17 & 16) = 19.
            store.GetSetting(profile, "sensor_flag", stored);
            set("sensor_flag", options->sensor_flags | (DecimalToInt(stored) & kStoredOnlyOption));
        }
    }
    if (auto r = Query(context, cmd::kGetPowerOptions)) {
        if (auto power = DecodePowerOptions(Bytes(*r))) {
            set("sleep_light", power->sleep_light);
            set("move_wakeup", power->move_wakeup);
            set("move_closelight", power->move_closelight);
            set("button_respondtime", power->button_respondtime);
        }
    }
    // The firmware version is queried only on a task read over the receiver link, never on a
    // reconnect re-read.
    if (kind == ReadKind::Task && context.link.GetSelectedKind() == kLinkReceiver) {
        if (auto r = Query(context, cmd::kGetFirmwareVersion)) {
            if (auto version = DecodeFirmwareVersion(Bytes(*r))) {
                const std::u16string text = FromUtf8(*version);
                context.session.Update([&](DeviceState& s) { s.firmwareVersion = text; });
            }
        }
    }
}

}  // namespace

// Returns false without touching the session or the view when the info query fails or the record
// does not parse. The connection flag then keeps its earlier value.
bool TakeDeviceInfo(DeviceContext& context, ReadKind kind) {
    ReportFrame record;
    if (!context.link.QueryDeviceInfo(record, std::nullopt)) {
        return false;
    }
    const std::optional<DeviceInfo> info =
        ParseDeviceInfo(ReplyBytes(record.data(), ReportFrame::kSize));
    if (!info) {
        return false;
    }
    const SensorInfo sensor = LookUpSensor(info->sensor, kind == ReadKind::Reconnect);
    // A single Update writes every field and returns the model type. The view calls below
    // therefore use the type the state held when the info was stored.
    const int deviceType = context.session.Update([&](DeviceState& s) {
        s.sensorCode = info->sensor;
        s.dpiMinimum = sensor.dpi_min;
        s.dpiMaximum = sensor.dpi_max;
        s.sliderPositions = sensor.slider_positions;
        s.sliderStepMode = sensor.step_mode;
        s.sliderMinText = FromUtf8(sensor.min_text);
        s.sliderMaxText = FromUtf8(sensor.max_text);
        s.reportRateCapability = RateCapabilityLevel(info->rate_capability);
        s.batteryA = info->battery_a;
        s.batteryB = info->battery_b;
        s.connectionFlag = info->connected;
        return s.currentDeviceType;
    });
    context.view.ConfigureDpiSlider(sensor.slider_positions, sensor.step_mode,
                                    FromUtf8(sensor.min_text), FromUtf8(sensor.max_text));
    context.view.SetBattery(info->battery_b, info->battery_a);
    context.view.SetTileBattery(deviceType, info->battery_a, info->battery_b);
    return true;
}

bool ReadConfiguration(DeviceContext& context, ReadKind kind) {
    if (kind == ReadKind::Task) {
        // A task read clears the connection flag first, so a failed info query ends as not
        // connected instead of keeping an old flag. The battery displays are redrawn from the
        // state as it was before the clear.
        const DeviceState before = context.session.Update([](DeviceState& s) {
            s.connectionFlag = 0;
            return s;
        });
        context.view.SetBattery(before.batteryB, 100);
        context.view.SetTileBattery(before.currentDeviceType, before.batteryA, 100);
    }
    // The result is not checked; the flag read below decides instead. On a reconnect a failed
    // query leaves that flag at its earlier value.
    TakeDeviceInfo(context, kind);

    const DeviceState state = context.session.Snapshot();
    if (state.connectionFlag == 0) {
        Trace(TraceLevel::Warning, "read: mouse of model %d not connected",
              state.currentDeviceType);
        RefreshLinkState(context);
        return false;
    }
    // insert's second member is true only for a model type not yet in devicesRead. Later reads of
    // the same model therefore stop after the device info, until RestoreDefaults empties the set.
    const bool first = context.session.Update(
        [](DeviceState& s) { return s.devicesRead.insert(s.currentDeviceType).second; });
    if (!first) {
        return true;
    }
    // The profile and sensor code come from the snapshot taken after TakeDeviceInfo stored the
    // sensor.
    QuerySettings(context, state.currentProfile, state.sensorCode, kind);
    return true;
}

bool ReadDeviceConfig(DeviceContext& context) {
    return ReadConfiguration(context, ReadKind::Task);
}

bool ReReadDeviceConfig(DeviceContext& context) {
    return ReadConfiguration(context, ReadKind::Reconnect);
}

}  // namespace quillora
