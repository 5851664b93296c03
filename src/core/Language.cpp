/*
 * Converts languages to codes and back, and picks one from a system locale. The reverse lookup
 * tries ToString on each value below kLanguageCount, so the codes are spelled only once.
 */
#include "core/Language.h"

#include <cctype>

namespace game {

std::string_view ToString(Language language) {
    switch (language) {
        case Language::English:
            return "en";
        case Language::Chinese:
            return "zh";
    }
    return "?";
}

std::optional<Language> LanguageFromCode(std::string_view code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (ToString(static_cast<Language>(i)) == code) return static_cast<Language>(i);
    return std::nullopt;
}

Language LanguageFromLocale(std::string_view locale) {
    // The third character must not be a letter: "zh_CN" and "ZH-Hans" pass, while "zha" falls
    // through to English.
    const bool chinese = locale.size() >= 2 && std::tolower(static_cast<unsigned char>(locale[0])) == 'z' &&
                         std::tolower(static_cast<unsigned char>(locale[1])) == 'h' &&
                         (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2])));
    return chinese ? Language::Chinese : Language::English;
}

}  // namespace game
