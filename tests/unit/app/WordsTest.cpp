/*
 * Checks that SplitWords breaks a line into words at runs of blanks, tabs and line ends, and gives
 * no words for an empty or all-blank line.
 */
#include "app/Words.h"

#include <gtest/gtest.h>

namespace quillora {
namespace {

TEST(SplitWords, BlanksTabsAndLineEndsSeparate) {
    const struct {
        std::string_view line;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"plug cable", {"plug", "cable"}},
        {"  page  dpi\tlevel 2 1600\r\n", {"page", "dpi", "level", "2", "1600"}},
    };
    for (const auto& c : cases) {
        // Streaming c.line names the failing input, since the loop alone would not say which case
        // broke.
        EXPECT_EQ(SplitWords(c.line), c.words) << c.line;
    }
}

}  // namespace
}  // namespace quillora
