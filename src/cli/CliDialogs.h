#pragma once

// How the command line answers the questions and dialogs of a page action: from the
// command's own arguments. Only the question the command itself stands for is answered
// yes (restore-defaults, the resets); any other question is answered no, so a notice of
// a newer version is never accepted. Dialogs take the file, colour or key the command
// gave, or are cancelled.

#include <optional>
#include <vector>

#include "pages/PageDialogs.h"

namespace quillora::cli {

class CliDialogs : public PageDialogs {
  public:
    // The question (title and message text) that the command answers yes.
    void AcceptQuestion(int titleText, int messageText);
    void SetFile(std::filesystem::path path) { file_ = std::move(path); }
    void SetColour(std::uint32_t colour) { colour_ = colour; }
    void SetKey(KeyEvent key) { key_ = std::move(key); }

    bool Ask(int titleText, int messageText) override;
    std::optional<std::filesystem::path> ChooseSaveFile(ExchangeFileKind kind) override;
    std::optional<std::filesystem::path> ChooseOpenFile(ExchangeFileKind kind) override;
    std::uint32_t ChooseColour(std::uint32_t colour) override;
    std::optional<KeyEvent> ChooseKey() override;

  private:
    std::optional<std::pair<int, int>> accepted_;
    std::optional<std::filesystem::path> file_;
    std::uint32_t colour_ = 0;
    std::optional<KeyEvent> key_;
};

}  // namespace quillora::cli
