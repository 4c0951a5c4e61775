/*
 * Wraps one engine run for a command that drives the page controllers. The constructor wires a
 * page context to the engine's device context and texts, the command-line dialogs and the engine's
 * task queue. Start brings the engine up, the caller acts through Pages, and Finish or Refuse ends
 * the command with an exit code and, under --json, one result line on stdout. Finish drains the
 * engine, so the tasks the action queued have run before the code is chosen.
 */
#include "cli/PageCommand.h"

#include <cstdio>

#include "app/Utf8.h"

namespace quillora::cli {

// The lambdas capture this, so pages_ reads texts and queues tasks through this object's engine_;
// engine_ and dialogs_ are declared before pages_, so both exist when pages_ is built from them.
PageCommand::PageCommand(CliContext& cli)
    : cli_(cli),
      engine_(cli),
      pages_{engine_.Context(), [this](int n) { return engine_.Texts().GetText(n); }, dialogs_,
             [this](int task) { engine_.Engine().QueueTask(task); }} {}

bool PageCommand::Start() {
    std::string error;
    if (!engine_.Start(error)) {
        std::fprintf(stderr, "quillora-cli: %s\n", error.c_str());
        return false;
    }
    return true;
}

int PageCommand::Finish(const PageEffects& effects, const std::string& command,
                        const JsonObject& extra) {
    const int code = ExitCodeOf(effects, command);
    if (cli_.options.json) {
        std::printf("%s\n", JsonObject()
                                .Add("ok", code == kExitDone)
                                .Add("exit", code)
                                .Append(extra)
                                .ToString()
                                .c_str());
    }
    return code;
}

int PageCommand::ExitCodeOf(const PageEffects& effects, const std::string& command) {
    // The online state is sampled before the queued tasks are drained, so it reflects the device
    // as the action left it, not after its tasks ran.
    const bool online = Device().session.Snapshot().deviceOnline;
    engine_.Drain();
    const std::vector<int> failed = engine_.TakeFailedTasks();
    // A refusal outranks an offline device and failed tasks; the failed list has already been
    // taken by then, whichever branch returns.
    if (effects.refused) {
        for (const PageMessage& message : effects.messages) {
            std::fprintf(stderr, "quillora-cli: %s refused: %s: %s\n", command.c_str(),
                         ToUtf8(Text(message.titleText)).c_str(),
                         ToUtf8(Text(message.messageText)).c_str());
        }
        return kExitRefused;
    }
    if (!effects.queuedTasks.empty() && !online) {
        std::fprintf(stderr, "quillora-cli: %s: stored, but there is no device to send it to\n",
                     command.c_str());
        return kExitDeviceFailed;
    }
    // Failed tasks 4 and 9 give the text "4, 9" in the message.
    if (!failed.empty()) {
        std::string codes;
        for (int task : failed) {
            // Two appends: g++ 12 at -O3 misreads `", " + string` as an overlapping copy.
            codes += codes.empty() ? "" : ", ";
            codes += std::to_string(task);
        }
        std::fprintf(stderr, "quillora-cli: %s: the mouse did not accept the change (task %s)\n",
                     command.c_str(), codes.c_str());
        return kExitDeviceFailed;
    }
    return kExitDone;
}

// Unlike Finish, this neither drains the engine nor looks at tasks, and the reason goes to stderr
// even when --json also prints it.
int PageCommand::Refuse(const std::string& command, const std::string& reason) {
    std::fprintf(stderr, "quillora-cli: %s refused: %s\n", command.c_str(), reason.c_str());
    if (cli_.options.json) {
        std::printf("%s\n", JsonObject()
                                .Add("ok", false)
                                .Add("exit", static_cast<int>(kExitRefused))
                                .Add("error", reason)
                                .ToString()
                                .c_str());
    }
    return kExitRefused;
}

}  // namespace quillora::cli
