/*
 * Keeps the last tile state per device type under a mutex and turns connection, battery and DPI
 * changes into events. Each event goes to the printer set by SetEventPrinter as text and as JSON.
 * The printer is copied under the mutex and called only after it is released.
 */
#include "cli/CliView.h"

#include <utility>
#include <vector>

#include "app/Utf8.h"
#include "cli/Json.h"

namespace quillora::cli {

void CliView::SetEventPrinter(EventPrinter printer) {
    std::lock_guard<std::mutex> guard(mutex_);
    printer_ = std::move(printer);
}

std::map<int, CliView::Tile> CliView::Tiles() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return tiles_;
}

int CliView::SelectedTile() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return selected_;
}

void CliView::Event(const std::string& text, const std::string& json) {
    EventPrinter printer;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        printer = printer_;
    }
    if (printer)
        printer(text, json);
}

void CliView::SetAllTilesOffline() {
    // Only tiles that were online are collected, so a tile already offline gives no event. The
    // events are sent after the lock is released.
    std::vector<std::pair<int, int>> wentOffline;  // device type, link kind
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto& [type, tile] : tiles_) {
            if (tile.online != 0)
                wentOffline.emplace_back(type, tile.linkKind);
            tile.online = 0;
        }
    }
    for (const auto& [type, linkKind] : wentOffline)
        ConnectionEvent(type, linkKind, 0);
}

void CliView::ConnectionEvent(int deviceType, int linkKind, int online) {
    const std::string state = online != 0 ? "online" : "offline";
    // Link kind 1 is reported as "receiver"; any other value is reported as "cable".
    const std::string link = linkKind == 1 ? "receiver" : "cable";
    Event("connection " + std::to_string(deviceType) + " " + state + " (" + link + ")",
          JsonObject()
              .Add("event", "connection")
              .Add("device_type", deviceType)
              .Add("online", online != 0)
              .Add("link", link)
              .ToString());
}

void CliView::SetTileState(int deviceType, int linkKind, int online) {
    bool changed;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // operator[] creates a default tile (link 0, offline) for a new type. A first call with
        // link 0 and offline therefore counts as no change and sends no event.
        Tile& tile = tiles_[deviceType];
        changed = tile.online != online || tile.linkKind != linkKind;
        tile.linkKind = linkKind;
        tile.online = online;
    }
    if (changed)
        ConnectionEvent(deviceType, linkKind, online);
}

void CliView::SetTileVersion(int deviceType, const std::u16string& version) {
    std::lock_guard<std::mutex> guard(mutex_);
    tiles_[deviceType].version = version;
}

void CliView::SetTileBattery(int deviceType, int first, int second) {
    std::lock_guard<std::mutex> guard(mutex_);
    tiles_[deviceType].batteryA = first;
    tiles_[deviceType].batteryB = second;
}

void CliView::SelectTile(int deviceType) {
    std::lock_guard<std::mutex> guard(mutex_);
    selected_ = deviceType;
}

void CliView::SetBattery(int first, int second) {
    Event(
        "battery " + std::to_string(first) + " " + std::to_string(second),
        JsonObject().Add("event", "battery").Add("first", first).Add("second", second).ToString());
}

void CliView::ShowDpiLevelCount(int count) {
    Event("dpi levels " + std::to_string(count),
          JsonObject().Add("event", "dpi_count").Add("count", count).ToString());
}

// The slider position is ignored; only the level is reported.
void CliView::SelectDpiLevel(int level, int) {
    Event("dpi level " + std::to_string(level),
          JsonObject().Add("event", "dpi_level").Add("level", level).ToString());
}

}  // namespace quillora::cli
