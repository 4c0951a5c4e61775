#pragma once

// The words of a typed command line (the control lines of `watch` and of the simulated
// mouse): runs of characters between blanks, tabs or line ends.

#include <string>
#include <string_view>
#include <vector>

namespace quillora {

std::vector<std::string> SplitWords(std::string_view line);

}  // namespace quillora
