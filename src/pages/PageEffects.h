#pragma once

// What a page action asks the window to show once it has stored its change and queued
// its task. The controllers decide; the desktop window, the command line and the tests
// apply (or inspect) the result the same way.

#include <optional>
#include <vector>

namespace quillora {

// A one-button message box (type 0): title and message by interface text number.
struct PageMessage {
    int titleText = 0;
    int messageText = 0;
    bool operator==(const PageMessage&) const = default;
};

struct PageEffects {
    // A page rule refused the action; `messages` says why and nothing was stored.
    bool refused = false;
    std::vector<PageMessage> messages;
    // The tasks the action queued, in order (the worker already has them).
    std::vector<int> queuedTasks;
    // The save indicator is to be shown (the model's description shows it).
    bool saveIndicator = false;
    // The DPI notice is to be shown with this value (the description shows it).
    std::optional<int> dpiNotice;

    // Adds what another step of the same action asked for.
    void Merge(const PageEffects& other);
};

}  // namespace quillora
