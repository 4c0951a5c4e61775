#pragma once

// What a command that acts as a page control works with: the engine started as every
// command starts it, the page context the controllers take (the same the desktop
// window gives them), and the rule that turns the action's outcome into the exit code.
//
//   PageCommand page(context);
//   if (!page.Start()) return kExitUsage;
//   page.Dialogs().AcceptQuestion(253, 258);
//   const PageEffects effects = DpiPage(page.Pages()).ResetToDefaults();
//   return page.Finish(effects, "dpi reset");

#include <string>

#include "cli/CliDialogs.h"
#include "cli/CliEngine.h"
#include "cli/Json.h"
#include "pages/PageContext.h"

namespace quillora::cli {

class PageCommand {
  public:
    explicit PageCommand(CliContext& cli);

    // Starts the engine (discovery, the full read, the model opened); false with the
    // reason on stderr.
    bool Start();

    PageContext& Pages() { return pages_; }
    CliDialogs& Dialogs() { return dialogs_; }
    CliEngine& Engine() { return engine_; }
    DeviceContext& Device() { return engine_.Context(); }
    std::u16string Text(int number) const { return engine_.Texts().GetText(number); }

    // Waits for the tasks the action queued and gives the exit code: 1 when a page rule
    // refused it (the messages' texts on stderr), 3 when it queued a device task with no
    // device to send it to or a task failed, else 0. `command` names it in messages.
    // With --json prints {"ok": ..., "exit": code} followed by the members of `extra`.
    int Finish(const PageEffects& effects, const std::string& command,
               const JsonObject& extra = {});

    // Prints a refusal that the command itself makes ("no macro 7") and gives 1.
    // With --json prints {"ok": false, "exit": 1, "error": reason}.
    int Refuse(const std::string& command, const std::string& reason);

  private:
    int ExitCodeOf(const PageEffects& effects, const std::string& command);

    CliContext& cli_;
    CliEngine engine_;
    CliDialogs dialogs_;
    PageContext pages_;
};

}  // namespace quillora::cli
