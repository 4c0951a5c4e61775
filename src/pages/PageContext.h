#pragma once

// What every page controller works with: the engine's context (store, session,
// description, settings), the interface texts, the dialog seam and the task queue. One
// context serves all pages of a window; the controllers run on the window thread.

#include <functional>
#include <string>
#include <string_view>

#include "device/DeviceContext.h"
#include "pages/PageDialogs.h"
#include "pages/PageEffects.h"

namespace quillora {

struct PageContext {
    DeviceContext& device;
    // Interface text `number` of the current language.
    std::function<std::u16string(int number)> text;
    PageDialogs& dialogs;
    // Appends a task code to the worker's queue.
    std::function<void(int task)> queueTask;
};

// The profile the pages show and edit (0 while no profile could be made active).
int CurrentProfile(const PageContext& context);
// Whether the open model's mouse is reachable now.
bool DeviceOnline(const PageContext& context);
// The open model's description as loaded now.
DeviceDescription CurrentDescription(const PageContext& context);

// A stored setting of the current profile; empty when it has no row.
std::u16string StoredSetting(const PageContext& context, std::string_view key);
// A stored setting of the current profile read as a decimal number (0 when it is not).
int StoredNumber(const PageContext& context, std::string_view key);
// Stores a setting of the current profile as decimal text.
bool StoreNumber(const PageContext& context, std::string_view key, int value);

// Queues `task` and records it in `effects`.
void QueueTask(const PageContext& context, PageEffects& effects, int task);
// Every action that queues a device change shows the save indicator, unless the
// model's description turns it off.
void ShowSaveIndicator(const PageContext& context, PageEffects& effects);
// Queues `task` and shows the save indicator.
void QueueChange(const PageContext& context, PageEffects& effects, int task);
// The DPI notice with `dpi`, unless the description turns it off.
void ShowDpiNotice(const PageContext& context, PageEffects& effects, int dpi);
// Refuses the action with a one-button message box.
void Refuse(PageEffects& effects, int titleText, int messageText);

}  // namespace quillora
