#pragma once

// The world a device page view runs in, for QtTest programs: the real worker with the
// discovery and write tasks over the simulated bus, the shipped application folder and
// its texts, a real profile database in a temporary folder, scripted dialogs and a
// sink that records the effects the view hands on. Like the controller tests' fixture
// it plugs the Halcyon Pro by cable, reads it and opens it as the home page does.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/DeviceTask.h"
#include "lang/LanguageFile.h"
#include "pages/PageContext.h"
#include "protocol/DeviceEngine.h"
#include "protocol/WriteTasks.h"
#include "support/EngineWorld.h"
#include "support/ScriptedPageDialogs.h"
#include "ui/PageView.h"
#include "ui/SkinImages.h"

namespace quillora::testing {

// Every PageEffects a view handed on, in order.
class RecordingSink : public ui::PageEffectsSink {
  public:
    void Apply(const PageEffects& effects) override { applied.push_back(effects); }
    // What the last action asked for (nothing when no action ran).
    PageEffects Last() const { return applied.empty() ? PageEffects{} : applied.back(); }
    // The tasks of every action so far, in order.
    std::vector<int> AllTasks() const {
        std::vector<int> tasks;
        for (const PageEffects& e : applied)
            tasks.insert(tasks.end(), e.queuedTasks.begin(), e.queuedTasks.end());
        return tasks;
    }
    std::vector<PageEffects> applied;
};

class PageViewWorld : public EngineWorld<SystemClock> {
  public:
    explicit PageViewWorld(int language = 1033) : texts(appFolder, language) {
        engine.Hooks().text = [this](int n) { return texts.GetText(n); };
        RegisterWriteTasks(engine.Worker(), context, WriteTaskHooks{});
        engine.Worker().RegisterTask(kMarkerTask, [this] {
            std::lock_guard<std::mutex> lock(markerMutex_);
            ++markers_;
            markerChanged_.notify_all();
        });
        cable = bus.PlugCable(NewMouse("QH01"), kProCable);
        EngineStart start;
        start.queueAppVersionCheck = false;
        ready_ = engine.Start(start) && Drain() && engine.OpenSelectedDevice(101).opened &&
                 Drain() && session.Snapshot().deviceOnline;
        bus.ClearWritten();
    }
    ~PageViewWorld() { engine.Stop(std::chrono::milliseconds::max()); }

    // The engine started, read the mouse and opened its model.
    bool Ready() const { return ready_; }

    // Waits until the worker has run everything queued so far.
    bool Drain() {
        std::unique_lock<std::mutex> lock(markerMutex_);
        const int target = markers_ + 1;
        lock.unlock();
        engine.QueueTask(kMarkerTask);
        lock.lock();
        return markerChanged_.wait_for(lock, std::chrono::seconds(20),
                                       [&] { return markers_ >= target; });
    }

    sim::MouseSettings Mouse() const {
        return bus.SettingsOf(cable).value_or(sim::MouseSettings{});
    }
    int Profile() const { return CurrentProfile(pages); }

    static constexpr int kMarkerTask = 77;

    InterfaceTexts texts;
    ScriptedPageDialogs dialogs;
    DeviceEngine engine{context};
    PageContext pages{context, [this](int n) { return texts.GetText(n); }, dialogs,
                      [this](int task) { engine.QueueTask(task); }};
    ui::SkinImages skin{QString::fromStdString(SkinFolder(appFolder, "dark/"))};
    RecordingSink sink;
    sim::UnitId cable = 0;

  private:
    bool ready_ = false;
    std::mutex markerMutex_;
    std::condition_variable markerChanged_;
    int markers_ = 0;
};

}  // namespace quillora::testing
