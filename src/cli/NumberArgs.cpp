/*
 * Turns whole command arguments into numbers, rejecting any text that from_chars cannot consume to
 * its very end instead of taking a prefix of it.
 */
#include "cli/NumberArgs.h"

#include <charconv>

namespace quillora::cli {

std::optional<int> ParseIntArg(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no leading plus, so one is skipped here; a lone "+" leaves an empty range
    // and is rejected below.
    if (first != last && *first == '+')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ParseColourArg(const std::string& text) {
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    if (error != std::errc() || end != text.data() + 7)
        return std::nullopt;
    const std::uint32_t red = (rgb >> 16) & 0xFF;
    const std::uint32_t green = (rgb >> 8) & 0xFF;
    const std::uint32_t blue = rgb & 0xFF;
    // Swaps red and blue: "#FF8000" gives 255 + 256 * 128 + 0 = 33023, which is 0x0080FF.
    return red + 256 * green + 65536 * blue;
}

}  // namespace quillora::cli
