/*
 * Helpers that read the current profile's data through the device context, and that record what an
 * action asks the window to do in a PageEffects.
 */
#include "pages/PageContext.h"

#include "app/Decimal.h"

namespace quillora {

void PageEffects::Merge(const PageEffects& other) {
    // Once any step refuses or asks for the save indicator, the merged result keeps that. Messages
    // and tasks are appended in order. A later DPI value replaces an earlier one, and an empty one
    // leaves it as it was.
    refused = refused || other.refused;
    messages.insert(messages.end(), other.messages.begin(), other.messages.end());
    queuedTasks.insert(queuedTasks.end(), other.queuedTasks.begin(), other.queuedTasks.end());
    saveIndicator = saveIndicator || other.saveIndicator;
    if (other.dpiNotice)
        dpiNotice = other.dpiNotice;
}

int CurrentProfile(const PageContext& context) {
    return context.device.session.Snapshot().currentProfile;
}

bool DeviceOnline(const PageContext& context) {
    return context.device.session.Snapshot().deviceOnline;
}

DeviceDescription CurrentDescription(const PageContext& context) {
    return context.device.description.Snapshot();
}

std::u16string StoredSetting(const PageContext& context, std::string_view key) {
    std::u16string value;
    // The result of GetSetting is not checked; the returned value is whatever GetSetting left in
    // it, which starts out empty.
    context.device.store.GetSetting(CurrentProfile(context), key, value);
    return value;
}

int StoredNumber(const PageContext& context, std::string_view key) {
    return DecimalToInt(StoredSetting(context, key));
}

bool StoreNumber(const PageContext& context, std::string_view key, int value) {
    return context.device.store.SetSetting(CurrentProfile(context), key, IntToDecimal(value));
}

void QueueTask(const PageContext& context, PageEffects& effects, int task) {
    // Without a queue function the task is still recorded in the effects.
    if (context.queueTask)
        context.queueTask(task);
    effects.queuedTasks.push_back(task);
}

void ShowSaveIndicator(const PageContext& context, PageEffects& effects) {
    if (CurrentDescription(context).showSaveTips)
        effects.saveIndicator = true;
}

void QueueChange(const PageContext& context, PageEffects& effects, int task) {
    QueueTask(context, effects, task);
    ShowSaveIndicator(context, effects);
}

void ShowDpiNotice(const PageContext& context, PageEffects& effects, int dpi) {
    if (CurrentDescription(context).showDpiTips)
        effects.dpiNotice = dpi;
}

void Refuse(PageEffects& effects, int titleText, int messageText) {
    effects.refused = true;
    // Messages are appended, so refusals from merged steps all keep their messages.
    effects.messages.push_back({titleText, messageText});
}

}  // namespace quillora
