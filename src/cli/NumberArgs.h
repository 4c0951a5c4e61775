#pragma once

// Strict readings of command arguments: a whole argument or nothing, so "12x" or an
// empty argument is bad usage rather than a silent 0.

#include <cstdint>
#include <optional>
#include <string>

namespace quillora::cli {

// A decimal integer with an optional sign, within the int range.
std::optional<int> ParseIntArg(const std::string& text);

// "#RRGGBB" (red, green, blue in hex, either case) as a colour integer 0x00BBGGRR.
std::optional<std::uint32_t> ParseColourArg(const std::string& text);

}  // namespace quillora::cli
