#pragma once

// The page control lines of `watch`: "page dpi level I VALUE", "page dpi select I",
// "page dpi count N" and "page light mode M" act on the running engine through the same
// page controllers as the matching commands, on the thread that reads the lines, as the
// desktop window acts on its own thread while the worker runs. A script can so change
// settings while it plugs, pulls and switches the simulated devices.

#include <string>
#include <string_view>
#include <vector>

#include "cli/CliDialogs.h"
#include "cli/CliEngine.h"
#include "pages/PageContext.h"

namespace quillora::cli {

// How a page control line ended.
struct PageLineResult {
    enum class Kind {
        Done,     // stored and sent, or nothing to send
        Stored,   // stored, with no device to send it to
        Failed,   // stored; the mouse did not accept it
        Refused,  // a page rule or the line itself refused it; nothing changed
    };
    Kind kind = Kind::Done;
    std::string reason;  // for Failed and Refused

    const char* Word() const;  // "done", "stored", "failed", "refused"
    // The line's answer: "done", "stored; no device to send it to", "refused: REASON".
    std::string Text() const;
};

class WatchPageLines {
  public:
    explicit WatchPageLines(CliEngine& engine);

    // Whether the line is a page control line (starts with the word "page").
    static bool IsPageLine(std::string_view line);

    // Acts on one page control line and waits until the tasks it queued have run.
    PageLineResult Apply(std::string_view line);

    static const char* Help();

  private:
    PageLineResult ApplyDpi(const std::vector<std::string>& words);
    PageLineResult ApplyLight(const std::vector<std::string>& words);
    PageLineResult Outcome(const PageEffects& effects, const std::string& notShown);

    CliEngine& engine_;
    CliDialogs dialogs_;
    PageContext pages_;
};

}  // namespace quillora::cli
