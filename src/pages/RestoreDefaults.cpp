/*
 * Applies the shared restore-defaults rule: an offline refusal, then a confirmation, then a full
 * re-read is forced and the restore task is queued.
 */
#include "pages/RestoreDefaults.h"

#include "device/DeviceTask.h"

namespace quillora {

PageEffects RestoreDefaults(const PageContext& context) {
    PageEffects effects;
    if (!DeviceOnline(context)) {
        Refuse(effects, kTextNeedsConnectedMouse, kTextMouseOffline);
        return effects;
    }
    if (!context.dialogs.Ask(kTextRestoreDefaultsTitle, kTextRestoreDefaultsQuestion))
        return effects;
    // devicesRead is emptied before the task is queued, so the next ReadConfiguration queries
    // every setting again.
    context.device.session.Update([](DeviceState& s) { s.devicesRead.clear(); });
    QueueChange(context, effects, kTaskRestoreDefaults);
    return effects;
}

}  // namespace quillora
