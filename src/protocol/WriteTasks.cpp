/*
 * Holds the composite write that follows a profile switch, and the registration of every write
 * task with the worker. WriteAllSettings refreshes the pages, aligns the session's light mode with
 * the new profile, then sends each setting group in turn. RegisterWriteTasks maps task codes to
 * functions and wraps each one, so that the taskFinished hook learns the code and its result.
 */
#include "protocol/WriteTasks.h"

#include "app/MainView.h"
#include "device/DeviceTask.h"
#include "protocol/WriteTaskSupport.h"

namespace quillora {

bool WriteAllSettings(DeviceContext& context, const WriteTaskHooks& hooks) {
    // Lighting support is checked once, so the refresh mask, the light-mode update and the
    // lighting write all agree. Without lighting, the mask covers just the buttons and DPI.
    const bool lighting = write_tasks::HasLighting(context);
    write_tasks::RefreshPages(context, hooks,
                              kRefreshButtons | kRefreshDpi | (lighting ? kRefreshLighting : 0u));
    if (lighting) {
        // The lighting page shows the new profile's active mode; the write below sends
        // that mode, not the one the previous profile left current.
        const int profile = context.session.Snapshot().currentProfile;
        const int mode = context.store.GetActiveLightMode(profile);
        context.session.Update([mode](DeviceState& s) { s.currentLightMode = mode; });
    }

    // Every write goes out whatever the one before it did.
    bool ok = write_tasks::WriteButtonTableOnly(context, hooks);
    if (lighting) {
        // Each write call sits before && ok, so it still runs after an earlier failure; ok ends
        // true only if every write returned true.
        ok = WriteLighting(context, hooks) && ok;
    }
    ok = WriteDpiLevels(context, hooks) && ok;
    ok = WriteDpiColors(context, hooks) && ok;
    ok = WriteReportRate(context, hooks) && ok;
    ok = WriteSensorOptions(context, hooks) && ok;
    ok = WritePowerOptions(context, hooks) && ok;
    return ok;
}

void RegisterWriteTasks(DeviceWorker& worker, DeviceContext& context, WriteTaskHooks hooks) {
    using Task = bool (*)(DeviceContext&, const WriteTaskHooks&);
    struct Entry {
        int code;
        Task task;
    };
    // A static table of plain function pointers; tasks are registered in table order.
    static constexpr Entry kTasks[] = {
        {kTaskWriteAllSettings, &WriteAllSettings},
        {kTaskWriteButtonAssignments, &WriteButtonAssignments},
        {kTaskWriteLighting, &WriteLighting},
        {kTaskWriteDpiLevels, &WriteDpiLevels},
        {kTaskWriteDpiColors, &WriteDpiColors},
        {kTaskWriteReportRate, &WriteReportRate},
        {kTaskWriteSensorOptions, &WriteSensorOptions},
        {kTaskWritePowerOptions, &WritePowerOptions},
        {kTaskResetLighting, &ResetLightingTask},
        {kTaskResetDpiToDefaults, &ResetDpiToDefaults},
        {kTaskRestoreDefaults, &RestoreDefaultsTask},
    };
    for (const Entry& entry : kTasks) {
        // Each closure captures context by reference, so the context must outlive the worker. The
        // hooks are captured by value, so later changes to the caller's copy do not reach it.
        worker.RegisterTask(entry.code, [&context, hooks, code = entry.code, task = entry.task] {
            const bool ok = task(context, hooks);
            if (hooks.taskFinished)
                hooks.taskFinished(code, ok);
        });
    }
}

}  // namespace quillora
