/*
 * Runs the watch command: it starts the engine, prints one line or JSON object per hot-plug,
 * engine or page event, and waits in a poll loop on a termination-signal descriptor, the udev
 * monitor and, with a simulated bus, control lines on stdin. Hot-plug events reach the engine's
 * HotPlugService either from the simulated bus listener or from the monitor, each filtered before
 * it is handed on. Page control lines go to WatchPageLines and other lines go to the simulation
 * control. The signal mask has to be set before the engine starts its threads, and the bus
 * listener is cleared on every return after it was set, because it refers to locals of RunWatch.
 */
#include "cli/WatchCommand.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "cli/CliEngine.h"
#include "cli/Json.h"
#include "cli/WatchPageLines.h"
#include "device/DeviceChangeHandler.h"
#include "device/UdevHotPlugMonitor.h"
#include "sim/SimControl.h"
#include "sim/SimHotPlug.h"
#include "sim/SimInspector.h"

namespace quillora::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Events come from the worker, the bus listener and this thread: one line at a time.
class EventOutput {
  public:
    // json_ picks which of the two renderings Print writes, and it stays fixed for the whole
    // watch.
    explicit EventOutput(bool json) : json_(json) {}
    void Print(const std::string& text, const std::string& json) {
        // The lock makes each printf and flush one unit, so lines from the three threads never
        // interleave.
        std::lock_guard<std::mutex> guard(mutex_);
        std::printf("%s\n", json_ ? json.c_str() : text.c_str());
        std::fflush(stdout);
    }
    void HotPlug(const HotPlugEvent& event) {
        const bool arrival = event.action == HotPlugEvent::Action::Arrival;
        // "VVVV:PPPP " and its terminator take 11 of the 16 bytes, and masking keeps each id to
        // four hex digits: vendor 0x1234 and product 0xAB give "1234:00AB ". If either id is
        // negative the buffer stays empty, so the text line has only the action and the path,
        // while the JSON still carries both ids.
        char ids[16] = "";
        if (event.vendorId >= 0 && event.productId >= 0)
            std::snprintf(ids, sizeof ids, "%04X:%04X ", event.vendorId & 0xFFFF,
                          event.productId & 0xFFFF);
        Print(std::string(arrival ? "arrival " : "removal ") + ids + event.path,
              JsonObject()
                  .Add("event", arrival ? "arrival" : "removal")
                  .Add("vid", event.vendorId)
                  .Add("pid", event.productId)
                  .Add("path", event.path)
                  .ToString());
    }

  private:
    std::mutex mutex_;
    const bool json_;
};

// No arguments means no time limit (0). One argument must be a whole positive number with nothing
// after it: "10" gives 10, while "0", "-3", "10s" or two arguments give nullopt.
std::optional<int> ParseSeconds(const std::vector<std::string>& args) {
    if (args.empty())
        return 0;
    if (args.size() != 1)
        return std::nullopt;
    int seconds = 0;
    const std::string& text = args[0];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds <= 0)
        return std::nullopt;
    return seconds;
}

// SIGINT and SIGTERM end the watch through a descriptor, so the loop below sees them
// like any other input and the engine stops in order.
int BlockTerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // On failure the caller gets -1 and the watch runs with no signal slot in the poll set.
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return -1;
    return signalfd(-1, &set, SFD_CLOEXEC);
}

}  // namespace

int RunWatch(CliContext& context) {
    const std::optional<int> seconds = ParseSeconds(context.options.args);
    if (!seconds) {
        std::fprintf(stderr, "quillora-cli: watch takes at most one positive number of seconds\n");
        return kExitUsage;
    }
    // Blocked before any thread starts, so every thread inherits the mask.
    const int signals = BlockTerminationSignals();

    EventOutput output(context.options.json);
    CliEngine engine(context);
    engine.View().SetEventPrinter(
        [&output](const std::string& text, const std::string& json) { output.Print(text, json); });

    WatchPageLines pageLines(engine);
    HotPlugService& hotPlug = engine.Engine().HotPlug();
    UdevHotPlugMonitor monitor;
    if (context.simBus) {
        // The listener runs on the bus's thread, and output's mutex keeps its lines whole.
        context.simBus->SetListener([&output, &hotPlug](const sim::BusEvent& event) {
            const HotPlugEvent hotPlugEvent = sim::ToHotPlugEvent(event);
            const HidDeviceInfo& info = event.collection;
            // Only the configuration collections are news; the others come and go with them.
            if (IsConfigurationUsage(info.usage_page, info.usage))
                output.HotPlug(hotPlugEvent);
            // The filter captures a copy of the collection and ignores its string argument, so it
            // answers for the event's own usage whatever it is asked about.
            hotPlug.OnEvent(hotPlugEvent, [info](const std::string&) {
                return IsConfigurationUsage(info.usage_page, info.usage);
            });
        });
    } else if (!monitor.Open()) {
        std::fprintf(stderr,
                     "quillora-cli: watch: no hot-plug events (udev monitor unavailable)\n");
    }

    std::string error;
    // The listener is cleared first on failure, because it holds references to output and hotPlug,
    // which end with this function.
    if (!engine.Start(error)) {
        if (context.simBus)
            context.simBus->SetListener({});
        std::fprintf(stderr, "quillora-cli: %s\n", error.c_str());
        return kExitUsage;
    }

    // The first line says the watch is on and where hot-plug events come from, so a
    // script knows from when on arrivals are seen.
    const char* source =
        context.simBus ? "simulated" : (monitor.IsOpen() ? monitor.Source() : "none");
    output.Print(std::string("watching (hot-plug: ") + source + ")",
                 JsonObject().Add("event", "watching").Add("hotplug", source).ToString());

    // The deadline is only used when seconds is positive; with 0 the poll waits with no timeout.
    const auto deadline = Clock::now() + std::chrono::seconds(*seconds);
    // stdin carries control lines only with a simulated bus, so the simulation control call below
    // can dereference simBus.
    bool inputOpen = context.simBus != nullptr;
    std::string pending;
    for (;;) {
        // The set is rebuilt on each turn because the monitor and stdin can drop out; a slot of -1
        // means that descriptor is not in the set.
        pollfd fds[3];
        nfds_t count = 0;
        const auto add = [&](int fd) {
            fds[count] = pollfd{fd, POLLIN, 0};
            return static_cast<int>(count++);
        };
        const int signalSlot = signals >= 0 ? add(signals) : -1;
        const int monitorSlot = monitor.IsOpen() ? add(monitor.Fd()) : -1;
        const int inputSlot = inputOpen ? add(STDIN_FILENO) : -1;
        int timeout = -1;
        if (*seconds > 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                break;
            // Example: with 5 seconds and 4.2 s gone, left is 800 ms and poll waits at most that
            // long; once left reaches 0 the loop ends.
            timeout = static_cast<int>(left.count());
        }
        const int ready = ::poll(fds, count, timeout);
        // An interrupted poll just retries. Any other error ends the watch as if the time were up,
        // and the exit code stays kExitDone.
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        // A pending SIGINT or SIGTERM ends the loop before any other ready descriptor is handled
        // in this turn.
        if (signalSlot >= 0 && (fds[signalSlot].revents & POLLIN) != 0)
            break;
        if (monitorSlot >= 0 && (fds[monitorSlot].revents & POLLIN) != 0) {
            // Reads until the monitor has no more queued events, printing each one before handing
            // it to the engine.
            while (std::optional<HotPlugEvent> event = monitor.ReadEvent()) {
                output.HotPlug(*event);
                hotPlug.OnEvent(*event, IsSupportedHidrawCollection);
            }
        }
        if (inputSlot >= 0 && (fds[inputSlot].revents & (POLLIN | POLLHUP)) != 0) {
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // End of file or a read error drops stdin from the poll set, while hot-plug events and
            // signals keep the watch going.
            if (n <= 0) {
                inputOpen = false;  // end of the control input; keep watching
                continue;
            }
            pending.append(buffer, static_cast<size_t>(n));
            // Only whole lines are handled; text after the last newline waits in pending for the
            // next read.
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (WatchPageLines::IsPageLine(line)) {
                    // Answered on stdout, so a script knows when the change is stored.
                    const PageLineResult result = pageLines.Apply(line);
                    output.Print(line + ": " + result.Text(),
                                 JsonObject()
                                     .Add("event", "page")
                                     .Add("control", line)
                                     .Add("ok", result.kind == PageLineResult::Kind::Done)
                                     .Add("result", result.Word())
                                     .Add("error", result.reason)
                                     .ToString());
                    continue;
                }
                // A non-empty answer means the simulation refused the line. It goes to stderr so
                // that stdout carries only events.
                const std::string refused =
                    sim::ApplySimControl(*context.simBus, context.simulated, line);
                if (!refused.empty())
                    std::fprintf(stderr, "quillora-cli: watch: %s\n", refused.c_str());
            }
        }
    }
    // The engine is stopped before the listener is cleared and the signal descriptor closed, and
    // all three happen on every way out of the loop.
    engine.Stop();
    if (context.simBus)
        context.simBus->SetListener({});
    if (signals >= 0)
        ::close(signals);
    return kExitDone;
}

}  // namespace quillora::cli
