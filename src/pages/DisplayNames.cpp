/*
 * Rewrites stored macro and profile names into the wording of the current language.
 * MacroDisplayName first swaps a leading default macro word of any listed language for the
 * caller's word. Then, if the current language has a copy word, it swaps a trailing copy word of
 * any listed language for it. ProfileDisplayName swaps a leading English or Chinese profile
 * prefix. Each replacement stops at the first word of its list that matches.
 */
#include "pages/DisplayNames.h"

#include <array>

namespace quillora {
namespace {

constexpr std::array<std::u16string_view, 5> kDefaultMacroWords = {u"自定义", u"Custom", u"自定義",
                                                                   u"カスタム", u"Пользоват"};
constexpr std::array<std::u16string_view, 4> kCopyWords = {u"复制", u"Copy", u"複製",
                                                           u"Копировать"};

// The word the copy wording of `language` appends, empty for a language without one.
std::u16string_view CopyWordOf(int language) {
    // Each listed code maps to its copy word, and two codes share one. Any other code yields an
    // empty view, which makes MacroDisplayName keep the stored copy word.
    switch (language) {
        case 2052:
            return u"复制";
        case 1033:
            return u"Copy";
        case 1028:
        case 1041:
            return u"複製";
        case 1049:
            return u"Копировать";
        default:
            return {};
    }
}

}  // namespace

std::u16string MacroDisplayName(std::u16string_view stored, std::u16string_view defaultWord,
                                int language) {
    std::u16string name(stored);
    for (std::u16string_view word : kDefaultMacroWords) {
        // Only the first matching word is replaced and the rest is kept, e.g. "Custom3 Copy" with
        // default word "自定义" becomes "自定义3 Copy".
        if (name.starts_with(word)) {
            name = std::u16string(defaultWord) + name.substr(word.size());
            break;
        }
    }
    const std::u16string_view copyWord = CopyWordOf(language);
    if (copyWord.empty())
        return name;
    for (std::u16string_view word : kCopyWords) {
        // The name must be longer than the word, so a name that is only a copy word stays as
        // stored. With the code that maps to "复制", "自定义3 Copy" leaves rest "自定义3 ", drops the
        // blank and gives "自定义3 复制"; "Macro2Copy" gains a blank, giving "Macro2 复制".
        if (name.size() > word.size() && name.ends_with(word)) {
            // The wording is "%s <word>": the rest before the stored word loses the one
            // blank the wording puts back.
            std::u16string rest = name.substr(0, name.size() - word.size());
            if (!rest.empty() && rest.back() == u' ')
                rest.pop_back();
            return rest + u" " + std::u16string(copyWord);
        }
    }
    return name;
}

std::u16string ProfileDisplayName(std::u16string_view stored, std::u16string_view profileWord) {
    constexpr std::u16string_view kEnglish = u"Profile";
    constexpr std::u16string_view kChinese = u"配置";
    // E.g. "Profile1" with profile word "配置" reads "配置 1"; a name with neither prefix is returned
    // unchanged.
    for (std::u16string_view prefix : {kEnglish, kChinese}) {
        if (stored.starts_with(prefix))
            return std::u16string(profileWord) + u" " +
                   std::u16string(stored.substr(prefix.size()));
    }
    return std::u16string(stored);
}

}  // namespace quillora
