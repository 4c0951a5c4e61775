/*
 * Splits a line on whitespace with stream extraction, so an empty or all-blank line gives no
 * words.
 */
#include "app/Words.h"

#include <sstream>

namespace quillora {

std::vector<std::string> SplitWords(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

}  // namespace quillora
