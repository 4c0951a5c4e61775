/*
 * Carries out page control lines. For each line it builds a DPI or lighting page controller over
 * the shared PageContext, refreshes it, applies one edit and turns the resulting PageEffects into
 * a PageLineResult. Each line drains the engine twice: once before acting, to throw away failures
 * of earlier tasks, and once in Outcome, so the failed task numbers it reports belong to this line
 * alone.
 */
#include "cli/WatchPageLines.h"

#include <vector>

#include "app/Utf8.h"
#include "app/Words.h"
#include "cli/NumberArgs.h"
#include "pages/DpiPage.h"
#include "pages/LightingPage.h"

namespace quillora::cli {
namespace {

// The numbers after the first `skip` words, when there are exactly `count` of them.
std::optional<std::vector<int>> Numbers(const std::vector<std::string>& words, size_t skip,
                                        size_t count) {
    // Example: "page dpi level 2 1600" has 5 words, 3 skipped plus 2 numbers, which gives {2,
    // 1600}. A wrong word count or any word that is not a number gives nullopt, and the caller
    // answers with the usage.
    if (words.size() != skip + count)
        return std::nullopt;
    std::vector<int> numbers;
    for (size_t i = skip; i < words.size(); ++i) {
        const std::optional<int> n = ParseIntArg(words[i]);
        if (!n)
            return std::nullopt;
        numbers.push_back(*n);
    }
    return numbers;
}

PageLineResult Refused(std::string reason) {
    return {PageLineResult::Kind::Refused, std::move(reason)};
}

}  // namespace

const char* PageLineResult::Word() const {
    switch (kind) {
        case Kind::Done:
            return "done";
        case Kind::Stored:
            return "stored";
        case Kind::Failed:
            return "failed";
        case Kind::Refused:
            return "refused";
    }
    // Reached only for a value outside the listed kinds.
    return "refused";
}

std::string PageLineResult::Text() const {
    // Stored ignores reason. The other kinds add the reason after the word when there is one, as
    // in "refused: REASON".
    if (kind == Kind::Stored)
        return "stored; no device to send it to";
    return reason.empty() ? Word() : std::string(Word()) + ": " + reason;
}

// pages_ is built after engine_ and dialogs_ in declaration order, so both exist when it takes
// them, and its lambdas reach the engine through this.
WatchPageLines::WatchPageLines(CliEngine& engine)
    : engine_(engine),
      pages_{engine.Context(), [this](int n) { return engine_.Texts().GetText(n); }, dialogs_,
             [this](int task) { engine_.Engine().QueueTask(task); }} {}

bool WatchPageLines::IsPageLine(std::string_view line) {
    const std::vector<std::string> words = SplitWords(line);
    return !words.empty() && words[0] == "page";
}

const char* WatchPageLines::Help() {
    return "page dpi level I VALUE, page dpi select I, page dpi count N, page light mode M";
}

PageLineResult WatchPageLines::Apply(std::string_view line) {
    const std::vector<std::string> words = SplitWords(line);
    // Failures of the tasks queued before this line are not its own.
    engine_.Drain();
    engine_.TakeFailedTasks();
    if (words.size() >= 2 && words[1] == "dpi")
        return ApplyDpi(words);
    if (words.size() >= 2 && words[1] == "light")
        return ApplyLight(words);
    return Refused("unknown page control \"" + std::string(line) + "\" (" + Help() + ")");
}

PageLineResult WatchPageLines::ApplyDpi(const std::vector<std::string>& words) {
    const std::string action = words.size() >= 3 ? words[2] : "";
    DpiPage page(pages_);
    page.Refresh();
    // Built after Refresh so that levelCount is current: with 4 levels it reads "not shown (levels
    // 0 to 3)". It is used only when the page refuses without a message.
    const std::string notShown =
        "not shown (levels 0 to " + std::to_string(page.View().levelCount - 1) + ")";
    if (action == "level") {
        if (const auto n = Numbers(words, 3, 2))
            return Outcome(page.LevelValueEdited((*n)[0], (*n)[1]).effects, "level " + notShown);
    } else if (action == "select") {
        if (const auto n = Numbers(words, 3, 1))
            return Outcome(page.LevelClicked((*n)[0]).effects, "level " + notShown);
    } else if (action == "count") {
        if (const auto n = Numbers(words, 3, 1))
            return Outcome(page.CountChosen((*n)[0]).effects,
                           "the level count runs from 1 to " + std::to_string(kDpiMaxLevelCount));
    }
    return Refused(std::string("usage: ") + Help());
}

PageLineResult WatchPageLines::ApplyLight(const std::vector<std::string>& words) {
    // A mode number is parsed only after the words "light mode"; anything else is refused with the
    // usage before a page is built.
    const auto mode = words.size() >= 3 && words[2] == "mode" ? Numbers(words, 3, 1) : std::nullopt;
    if (!mode)
        return Refused(std::string("usage: ") + Help());
    // Checked before the page is built, so a model without lighting gets a plain refusal.
    if (!CurrentDescription(pages_).lighting)
        return Refused("the model has no lighting");
    LightingPage page(pages_);
    page.Refresh();
    return Outcome(page.ModeChosen((*mode)[0]).effects,
                   "the profile has no lighting mode " + std::to_string((*mode)[0]));
}

PageLineResult WatchPageLines::Outcome(const PageEffects& effects, const std::string& notShown) {
    // As a command finishes: the queued tasks run before the answer.
    const bool online = pages_.device.session.Snapshot().deviceOnline;
    engine_.Drain();
    const std::vector<int> failed = engine_.TakeFailedTasks();
    // A refusal comes before every other outcome. The first page message is shown as "TITLE:
    // MESSAGE", or notShown when there is no message.
    if (effects.refused) {
        if (effects.messages.empty())
            return Refused(notShown);
        const PageMessage& message = effects.messages.front();
        return Refused(ToUtf8(engine_.Texts().GetText(message.titleText)) + ": " +
                       ToUtf8(engine_.Texts().GetText(message.messageText)));
    }
    // Offline with queued tasks gives Stored; offline with nothing queued falls through to Done.
    if (!effects.queuedTasks.empty() && !online)
        return {PageLineResult::Kind::Stored, {}};
    if (!failed.empty()) {
        std::string codes;
        // Example: failed tasks 12 and 15 give "(task 12, 15)".
        for (int task : failed) {
            if (!codes.empty())
                codes += ", ";
            codes += std::to_string(task);
        }
        return {PageLineResult::Kind::Failed,
                "the mouse did not accept the change (task " + codes + ")"};
    }
    return {};
}

}  // namespace quillora::cli
