/*
 * Queues scripted answers per dialog kind and records each request. Each override pops the front
 * of its own queue through Take, and falls back to false, no path, 0 or no key when that queue is
 * empty. Answers are consumed in the order queued, so a test queues them before the action that
 * asks. Save and open dialogs share one path queue and one record list.
 */
#pragma once

// PageDialogs that answer from a script: the answers to give are queued before the
// action, every question asked is recorded. An unscripted question is answered with
// cancel, an unscripted dialog is cancelled, so a test sees what an action asked.

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "pages/PageDialogs.h"

namespace quillora::testing {

class ScriptedPageDialogs : public PageDialogs {
  public:
    struct Question {
        int titleText;
        int messageText;
        bool operator==(const Question&) const = default;
    };

    void AnswerNext(bool ok) { answers_.push_back(ok); }
    void ChooseNextFile(std::filesystem::path path) { files_.push_back(std::move(path)); }
    void ChooseNextColour(std::uint32_t colour) { colours_.push_back(colour); }
    void ChooseNextKey(KeyEvent key) { keys_.push_back(std::move(key)); }

    const std::vector<Question>& Questions() const { return questions_; }
    const std::vector<ExchangeFileKind>& FileDialogs() const { return fileDialogs_; }
    const std::vector<std::uint32_t>& ColourStarts() const { return colourStarts_; }
    // Only the records are emptied; answers still queued carry over to the next action.
    void Clear() {
        questions_.clear();
        fileDialogs_.clear();
        colourStarts_.clear();
    }

    bool Ask(int titleText, int messageText) override {
        questions_.push_back({titleText, messageText});
        return Take(answers_).value_or(false);
    }
    std::optional<std::filesystem::path> ChooseSaveFile(ExchangeFileKind kind) override {
        fileDialogs_.push_back(kind);
        return Take(files_);
    }
    std::optional<std::filesystem::path> ChooseOpenFile(ExchangeFileKind kind) override {
        fileDialogs_.push_back(kind);
        return Take(files_);
    }
    std::uint32_t ChooseColour(std::uint32_t colour) override {
        colourStarts_.push_back(colour);
        // An unscripted colour returns 0, not the starting colour it was given.
        return Take(colours_).value_or(0);
    }
    // Only consumes the key queue; unlike the other dialogs, it keeps no record of being asked.
    std::optional<KeyEvent> ChooseKey() override { return Take(keys_); }

  private:
    template <typename T>
    static std::optional<T> Take(std::deque<T>& queue) {
        if (queue.empty())
            return std::nullopt;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }

    std::deque<bool> answers_;
    std::deque<std::filesystem::path> files_;
    std::deque<std::uint32_t> colours_;
    std::deque<KeyEvent> keys_;
    std::vector<Question> questions_;
    std::vector<ExchangeFileKind> fileDialogs_;
    std::vector<std::uint32_t> colourStarts_;
};

}  // namespace quillora::testing
