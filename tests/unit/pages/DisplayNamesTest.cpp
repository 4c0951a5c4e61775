/*
 * Checks how stored macro and profile names are shown in the current language, running each case
 * table in a loop with the stored name in the failure message. In the macro cases, a leading
 * default word in any language becomes the given defaultWord, while a trailing copy word becomes
 * the copy word of the language number, so u"Work Копировать" under 1041 shows as u"Work 複製"
 * although defaultWord is u"Custom".
 */
#include <gtest/gtest.h>

#include "app/Utf8.h"
#include "pages/DisplayNames.h"

namespace quillora {
namespace {

TEST(MacroDisplayName, DefaultAndCopyWordsFollowTheLanguage) {
    const struct {
        const char16_t* stored;
        const char16_t* defaultWord;
        int language;
        const char16_t* shown;
    } cases[] = {
        {u"Custom 3", u"Custom", 1033, u"Custom 3"},
        {u"自定义 3", u"Custom", 1033, u"Custom 3"},
        {u"Custom 3", u"自定义", 2052, u"自定义 3"},
        {u"カスタム 1", u"Custom", 1033, u"Custom 1"},
        {u"Пользоват 2", u"自定义", 2052, u"自定义 2"},
        {u"Custom 1 Copy", u"自定义", 2052, u"自定义 1 复制"},
        {u"Work 复制", u"Custom", 1033, u"Work Copy"},
        {u"Work Копировать", u"Custom", 1041, u"Work 複製"},
        // A language without copy wording keeps the stored copy word.
        {u"Work 复制", u"Custom", 1045, u"Work 复制"},
        // Neither word: unchanged; the words only count at the start and the end.
        {u"My Custom macro", u"自定义", 2052, u"My Custom macro"},
        {u"Copy", u"Custom", 2052, u"Copy"},
        {u"", u"Custom", 1033, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(MacroDisplayName(c.stored, c.defaultWord, c.language)), ToUtf8(c.shown))
            << ToUtf8(c.stored) << " in " << c.language;
    }
}

TEST(ProfileDisplayName, PrefixBecomesTheCurrentWordAndTheRestKeepsItsBlank) {
    // Worked case: u"Profile 3" splits into the prefix and " 3"; the prefix becomes the current
    // word and a blank goes before the kept rest, giving "Profile" + " " + " 3", hence two blanks,
    // and u"Profile" alone gives "Profile ".
    const struct {
        const char16_t* stored;
        const char16_t* shown;
    } cases[] = {
        {u"Profile 3", u"Profile  3"},  {u"配置 2", u"Profile  2"},
        {u"Profile", u"Profile "},      {u"Work", u"Work"},
        {u"profile 1", u"profile 1"},  // the prefix is case-sensitive
        {u"My Profile", u"My Profile"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(ProfileDisplayName(c.stored, u"Profile")), ToUtf8(c.shown))
            << ToUtf8(c.stored);
    }
    EXPECT_EQ(ToUtf8(ProfileDisplayName(u"Profile 1", u"配置")), ToUtf8(u"配置  1"));
}

}  // namespace
}  // namespace quillora
