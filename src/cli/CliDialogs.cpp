/*
 * Answers page dialogs from values the command set beforehand. Ask says yes only to the title and
 * message pair stored by AcceptQuestion, and choices return what was set, or nothing.
 */
#include "cli/CliDialogs.h"

namespace quillora::cli {

void CliDialogs::AcceptQuestion(int titleText, int messageText) {
    // A later call replaces the earlier pair, so only one question is accepted at a time.
    accepted_ = std::make_pair(titleText, messageText);
}

bool CliDialogs::Ask(int titleText, int messageText) {
    return accepted_ && accepted_->first == titleText && accepted_->second == messageText;
}

std::optional<std::filesystem::path> CliDialogs::ChooseSaveFile(ExchangeFileKind) {
    return file_;
}

std::optional<std::filesystem::path> CliDialogs::ChooseOpenFile(ExchangeFileKind) {
    if (!file_)
        return std::nullopt;
    // The open dialog offers only files that exist.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file_, ec))
        return std::nullopt;
    return file_;
}

std::uint32_t CliDialogs::ChooseColour(std::uint32_t) {
    return colour_;
}

std::optional<KeyEvent> CliDialogs::ChooseKey() {
    return key_;
}

}  // namespace quillora::cli
