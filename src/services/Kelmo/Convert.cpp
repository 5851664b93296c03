/*
 * Turns text into numbers and booleans, answering nullopt instead of throwing when the text does
 * not fit. The number conversions share one path: trim, drop a plus, parse, then demand that
 * nothing is left over.
 */
#include "services/Kelmo/Convert.h"

#include <charconv>

#include "engine/CharConvCompat.h"

namespace Kelmo {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kSpace);
    // Blank text becomes an empty view, which Number and ToBoolean both refuse.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// from_chars takes a minus but no plus; the phone's side writes either.
std::string_view DropPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" and a lone "+" keep their plus and so fail to parse.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// Integers and reals alike: the whole text must be the number.
template <typename T>
std::optional<T> Number(std::string_view text) {
    text = DropPlus(Trim(text));
    T value{};
    const auto [end, error] = engine::FromChars(text.data(), text.data() + text.size(), value);
    // " +12 " gives 12, while "12a" fails because parsing stops before the end. A value too large
    // for the type, such as 3000000000 for int32_t, comes back as an error too.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only the first text is folded, so the second must be given in lower case.
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<int32_t> Convert::ToInt32(std::string_view text) {
    return Number<int32_t>(text);
}
std::optional<int64_t> Convert::ToInt64(std::string_view text) {
    return Number<int64_t>(text);
}
std::optional<float> Convert::ToSingle(std::string_view text) {
    return Number<float>(text);
}
std::optional<double> Convert::ToDouble(std::string_view text) {
    return Number<double>(text);
}

std::optional<bool> Convert::ToBoolean(std::string_view text) {
    text = Trim(text);
    if (SameLetters(text, "true")) return true;
    if (SameLetters(text, "false")) return false;
    // "TRUE" and " false " are accepted, but "1" and "0" are not.
    return std::nullopt;
}

}  // namespace Kelmo
