#pragma once

// How stored names are shown: default macro and profile names were stored in the
// language of the day they were made, and are shown in the current language instead.

#include <string>
#include <string_view>

namespace quillora {

// The default macro word ("Custom" in English) new macros are named with and shown with.
inline constexpr int kTextMacroDefaultName = 351;

// A macro name as the macro list, the key page's macro row and the key list show it.
// A name that starts with a default macro word of any language ("Custom", "自定义",
// "自定義", "カスタム", "Пользоват") shows `defaultWord` (text 351 of the current
// language) in its place; a name that ends with a copy word ("Copy", "复制", "複製",
// "Копировать") shows the copy wording of the current language instead. Languages
// without a copy wording of their own keep the stored word.
std::u16string MacroDisplayName(std::u16string_view stored, std::u16string_view defaultWord,
                                int language);

// A profile name as the profile title and the chooser show it: a stored name that starts
// with "Profile" or "配置" shows `profileWord` (text 61) in place of that prefix followed
// by one blank; the rest of the name keeps its own leading blank.
std::u16string ProfileDisplayName(std::u16string_view stored, std::u16string_view profileWord);

}  // namespace quillora
