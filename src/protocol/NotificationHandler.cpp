/*
 * Turns notification reports from the mouse or receiver into session, store and view updates.
 * HandleNotificationReport decodes a report and passes a DPI notification to HandleDpi and a
 * connection notification to HandleConnection; anything else is ignored. HandleNotification is the
 * worker's idle step. It handles the reports the link kept during exchanges first, and makes one
 * read only when none are kept. HandleKeptNotifications takes kept reports in rounds, because
 * handling a connection re-reads the device config, and that exchange can keep further reports.
 */
#include "protocol/NotificationHandler.h"

#include <string>

#include "app/Decimal.h"
#include "app/Trace.h"
#include "app/Utf8.h"
#include "device/DeviceDiscovery.h"
#include "protocol/ConfigRead.h"
#include "protocol/Notification.h"
#include "protocol/Sensor.h"

namespace quillora {
namespace {

// Compares the notification with what the session last showed, so a repeated report touches
// neither the store nor the view. Both checks use the snapshot taken before either update. Each
// changed value is written to the session, stored as a decimal string under the current profile,
// then shown.
void HandleDpi(DeviceContext& context, const DpiNotification& dpi) {
    const DeviceState state = context.session.Snapshot();
    const int profile = state.currentProfile;
    if (dpi.level_count != state.shownDpiCount) {
        context.session.Update([&](DeviceState& s) { s.shownDpiCount = dpi.level_count; });
        context.store.SetSetting(profile, "dpi_count", FromUtf8(std::to_string(dpi.level_count)));
        context.view.ShowDpiLevelCount(dpi.level_count);
    }
    if (dpi.selected_level != state.shownDpiIndex) {
        context.session.Update([&](DeviceState& s) { s.shownDpiIndex = dpi.selected_level; });
        context.store.SetSetting(profile, "dpi_index",
                                 FromUtf8(std::to_string(dpi.selected_level)));
        // The level's DPI value is looked up under a key built from the index; for example,
        // selected level 2 reads dpi_group2_value.
        std::u16string text;
        context.store.GetSetting(profile,
                                 "dpi_group" + std::to_string(dpi.selected_level) + "_value", text);
        const int value = DecimalToInt(text);
        // The slider position is derived from both the sensor code in the snapshot and the stored
        // DPI value.
        context.view.SelectDpiLevel(dpi.selected_level,
                                    DpiToSliderPosition(state.sensorCode, value));
        // The notice appears only when the device description enables DPI tips; the level is
        // selected either way.
        if (context.description.Snapshot().showDpiTips) {
            context.view.ShowDpiNotice(value);
        }
    }
}

// Returns true at the first catalogue model whose device type the link reports as available, and
// false for an empty catalogue.
bool AnyCataloguedModelOnline(DeviceContext& context) {
    for (const CatalogModel& model : context.catalog.models) {
        if (context.link.IsDeviceAvailable(model.deviceType)) {
            return true;
        }
    }
    return false;
}

void HandleConnection(DeviceContext& context, const ConnectionNotification& c,
                      const ReportFrame& report, int deviceType) {
    // Byte 3 of the raw frame is traced in hex for both connect and disconnect.
    Trace(TraceLevel::Info, "mouse connection report, byte 3: %02X", report[3]);
    // Transient windows are closed before the layout changes, on both branches.
    context.view.CloseTransientWindows();
    if (c.connected) {
        context.session.Update([](DeviceState& s) { s.deviceOnline = true; });
        context.view.ShowLayout(DeviceLayout::Connected);
        // The panel text, the tile and the online state all follow the link kind currently
        // selected: receiver when the receiver is selected, cable otherwise.
        const bool receiver = context.link.GetSelectedKind() == kLinkReceiver;
        context.view.SetPanelText(receiver ? kTextConnectedByReceiver : kTextConnectedByCable);
        const int kind = receiver ? kLinkReceiver : kLinkCable;
        context.view.SetTileState(deviceType, kind, 1);
        context.link.SetOnlineState(deviceType, kind, kOnline);
        // Reading the configuration again is an exchange that may keep more notifications;
        // HandleKeptNotifications picks them up in its next round.
        ReReadDeviceConfig(context);
    } else {
        context.session.Update([](DeviceState& s) { s.deviceOnline = false; });
        context.view.SetPanelText(kTextNoDevice);
        context.view.ShowLayout(DeviceLayout::NoDevice);
        // Offline is recorded against the receiver link kind only, whatever kind is selected.
        context.view.SetTileState(deviceType, kLinkReceiver, 0);
        context.link.SetOnlineState(deviceType, kLinkReceiver, kOffline);
        context.link.PollReceivers();
        // After the receivers are polled, the device list replaces the no-device layout if any
        // catalogued model is still available.
        if (AnyCataloguedModelOnline(context)) {
            context.view.ShowLayout(DeviceLayout::DeviceList);
        }
    }
    // Battery values are shown only when the first is nonzero; a zero leaves the battery display
    // as it was.
    if (c.battery_a != 0) {
        context.view.SetBattery(c.battery_a, c.battery_b);
    }
}

}  // namespace

void HandleNotificationReport(DeviceContext& context, const ReportFrame& report, int deviceType) {
    // Only the first six bytes of the frame are handed to the decoder.
    const std::optional<Notification> n =
        DecodeNotification(std::span<const std::uint8_t>(report.data(), 6));
    // A report that does not decode as a notification returns here without any effect.
    if (!n) {
        return;
    }
    if (const auto* dpi = std::get_if<DpiNotification>(&*n)) {
        HandleDpi(context, *dpi);
    } else if (const auto* c = std::get_if<ConnectionNotification>(&*n)) {
        HandleConnection(context, *c, report, deviceType);
    }
}

void HandleKeptNotifications(DeviceContext& context) {
    // Handling a report can exchange again (the re-read) and meet more; a device that
    // keeps sending cannot hold the worker here for ever.
    constexpr int kMaxRounds = 8;
    // With kMaxRounds at 8, at most eight batches are taken per call; reports kept after the
    // eighth round are not taken here.
    for (int round = 0; round < kMaxRounds; ++round) {
        const std::vector<ReportFrame> kept = context.link.TakeKeptNotifications();
        if (kept.empty()) {
            return;
        }
        for (const ReportFrame& report : kept) {
            // Kept reports carry no device type of their own, so each one is attributed to the
            // link's currently selected device type.
            HandleNotificationReport(context, report, context.link.SelectedDeviceType());
        }
    }
}

// Returns Waited after handling kept reports or after a read, and NothingToRead when interfaces
// are absent or the link cannot read.
DeviceWorker::IdleRead HandleNotification(DeviceContext& context, bool* gone) {
    const std::vector<ReportFrame> kept = context.link.TakeKeptNotifications();
    // Kept reports take priority: when there are any, no read happens on this call.
    if (!kept.empty()) {
        for (const ReportFrame& report : kept) {
            HandleNotificationReport(context, report, context.link.SelectedDeviceType());
        }
        return DeviceWorker::IdleRead::Waited;
    }
    if (!context.session.Snapshot().interfacesPresent || !context.link.CanReadNotification()) {
        return DeviceWorker::IdleRead::NothingToRead;
    }
    ReportFrame buffer;
    int deviceType = 0;
    // The read fills buffer and deviceType and may set gone. The frame is handed to the decoder
    // whatever the read produced; a frame that does not decode changes nothing.
    context.link.ReadNotification(buffer, deviceType, gone);
    HandleNotificationReport(context, buffer, deviceType);
    return DeviceWorker::IdleRead::Waited;
}

}  // namespace quillora
