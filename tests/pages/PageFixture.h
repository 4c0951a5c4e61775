#pragma once

// The page controllers as the desktop window runs them: the real worker with the
// discovery, write and update tasks over the simulated bus, the shipped application
// folder and English texts, a real profile database in a temporary folder, a recording
// view and scripted dialogs. SetUp plugs the Halcyon Pro by cable, reads it and opens
// it as the home page does, so every test starts on a connected, read mouse.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "device/DeviceTask.h"
#include "integration/EngineFixture.h"
#include "lang/LanguageFile.h"
#include "pages/PageContext.h"
#include "protocol/DeviceEngine.h"
#include "protocol/WriteTasks.h"
#include "support/ScriptedPageDialogs.h"

namespace quillora::testing {

class PageTest : public EngineTest<SystemClock> {
  protected:
    void SetUp() override {
        engine.Hooks().text = [this](int n) { return texts.GetText(n); };
        RegisterWriteTasks(engine.Worker(), context, WriteTaskHooks{});
        engine.Worker().RegisterTask(kMarkerTask, [this] {
            std::lock_guard<std::mutex> lock(markerMutex);
            ++markers;
            markerChanged.notify_all();
        });
        cable = bus.PlugCable(NewMouse(), kProCable);
        EngineStart start;
        start.queueAppVersionCheck = false;
        ASSERT_TRUE(engine.Start(start));
        ASSERT_TRUE(Drain());
        ASSERT_TRUE(engine.OpenSelectedDevice(101).opened);
        ASSERT_TRUE(Drain());
        ASSERT_TRUE(session.Snapshot().deviceOnline);
        bus.ClearWritten();
        view.Clear();
    }
    void TearDown() override { engine.Stop(std::chrono::milliseconds::max()); }

    // Waits until the worker has run everything queued so far.
    bool Drain() {
        std::unique_lock<std::mutex> lock(markerMutex);
        const int target = markers + 1;
        lock.unlock();
        engine.QueueTask(kMarkerTask);
        lock.lock();
        return markerChanged.wait_for(lock, std::chrono::seconds(20),
                                      [&] { return markers >= target; });
    }

    // The command bytes of the reports written to the configuration collection since
    // the last ClearWritten, in order.
    std::vector<int> WrittenCommands() const {
        std::vector<int> codes;
        for (const sim::WrittenReport& r : bus.Written(cable)) {
            if (r.collection == kConfigCollection && r.bytes.size() > 1)
                codes.push_back(r.bytes[1]);
        }
        return codes;
    }
    // What the simulated mouse holds now.
    sim::MouseSettings Mouse() const {
        return bus.SettingsOf(cable).value_or(sim::MouseSettings{});
    }

    static constexpr int kMarkerTask = 77;
    // The configuration collection comes after the plain mouse collection.
    static constexpr int kConfigCollection = 1;
    InterfaceTexts texts{appFolder, 1033};
    ScriptedPageDialogs dialogs;
    DeviceEngine engine{context};
    PageContext pages{context, [this](int n) { return texts.GetText(n); }, dialogs,
                      [this](int task) { engine.QueueTask(task); }};
    sim::UnitId cable = 0;

  private:
    std::mutex markerMutex;
    std::condition_variable markerChanged;
    int markers = 0;
};

}  // namespace quillora::testing
