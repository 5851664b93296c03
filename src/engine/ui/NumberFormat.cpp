/*
 * Formats integers in two steps: ParseSection splits a pattern section into literal text and digit
 * rules, then Digits renders the magnitude by those rules. FormatNumber picks the section by sign
 * and joins prefix, digits and suffix.
 */
#include "engine/ui/NumberFormat.h"

#include <string>

namespace engine {

namespace {
// hasDigits is separate from minDigits because "#" has a placeholder yet demands no digit.
struct Section {
    std::string prefix, suffix;
    int minDigits = 0;
    bool grouping = false;
    bool hasDigits = false;
};

Section ParseSection(std::string_view pattern) {
    Section s;
    bool inNumber = false, afterNumber = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        std::string literal;
        if (c == '\'' || c == '"') {
            // Without a closing quote the literal runs to the end of the pattern, which also ends
            // the loop.
            const size_t end = pattern.find(c, i + 1);
            literal = std::string(
                pattern.substr(i + 1, (end == std::string_view::npos ? pattern.size() : end) - i - 1));
            i = end == std::string_view::npos ? pattern.size() : end;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            literal = std::string(1, pattern[++i]);
        } else if ((c == '0' || c == '#') && !afterNumber) {
            inNumber = s.hasDigits = true;
            // After the first '0', a '#' counts as well: "#,0" needs one digit, "0#" two.
            if (c == '0' || s.minDigits > 0) ++s.minDigits;
            continue;
        } else if (c == ',' && inNumber) {
            // Only a separator between placeholders groups; a trailing one would scale.
            const size_t next = pattern.find_first_not_of(',', i);
            if (next != std::string_view::npos && (pattern[next] == '0' || pattern[next] == '#'))
                s.grouping = true;
            continue;
        } else {
            literal = std::string(1, c);
        }
        // The first literal after a placeholder closes the number, and later placeholders are
        // copied as text: 5 with "0 / 0" gives "5 / 0".
        if (inNumber) {
            inNumber = false;
            afterNumber = true;
        }
        (afterNumber ? s.suffix : s.prefix) += literal;
    }
    return s;
}

std::string Digits(unsigned long long magnitude, const Section& s, const NumberCulture& culture) {
    // Zero starts out empty, so "#" shows nothing while "0" pads it to "0". Padding precedes
    // grouping: 7 with "0,000" becomes "0007", then "0,007".
    std::string digits = magnitude == 0 ? std::string() : std::to_string(magnitude);
    while (static_cast<int>(digits.size()) < s.minDigits) digits.insert(digits.begin(), '0');
    if (!s.grouping || digits.size() <= 3) return digits;
    std::string out;
    // The leading group takes the one to three digits left over: 1234567 starts with "1", 123456
    // with "123".
    const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (size_t i = first; i < digits.size(); i += 3) {
        out += culture.groupSeparator;
        out.append(digits, i, 3);
    }
    return out;
}
}  // namespace

std::string FormatNumber(long long value, std::string_view pattern, const NumberCulture& culture) {
    const size_t split = pattern.find(';');
    const bool negative = value < 0;
    // Negating value + 1 keeps the smallest long long from overflowing; -5 goes through 4 to 5.
    const unsigned long long magnitude = negative ? static_cast<unsigned long long>(-(value + 1)) + 1ULL
                                                  : static_cast<unsigned long long>(value);
    if (negative && split != std::string_view::npos) {
        const Section s = ParseSection(pattern.substr(split + 1));
        // The negative section supplies its own marking, so no sign is added: -5 with "0;(0)"
        // gives "(5)".
        return s.prefix + (s.hasDigits ? Digits(magnitude, s, culture) : std::string()) + s.suffix;
    }
    const Section s = ParseSection(pattern.substr(0, split));
    if (!s.hasDigits) return s.prefix + s.suffix;
    // The sign goes ahead of the prefix: -1234 with "$#,0" gives "-$1,234".
    return (negative ? culture.negativeSign : std::string()) + s.prefix + Digits(magnitude, s, culture) +
           s.suffix;
}

}  // namespace engine
