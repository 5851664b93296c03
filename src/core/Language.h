#pragma once

#include <optional>
#include <string_view>

namespace game {

// The languages the game speaks; every player text has an entry in each one's table.
enum class Language : int { English = 0, Chinese = 1 };

inline constexpr int kLanguageCount = 2;

// The code a table and the stored choice go by: "en", "zh".
std::string_view ToString(Language language);
std::optional<Language> LanguageFromCode(std::string_view code);
// What a system locale asks for: a POSIX locale ("zh_CN.UTF-8") or a browser's language tag
// ("zh-Hans-CN"). Any Chinese one gets Chinese, since the simplified characters read for
// every Chinese reader far better than English does; anything else, or nothing, English.
Language LanguageFromLocale(std::string_view locale);

}  // namespace game
