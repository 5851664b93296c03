#pragma once

#include <string>
#include <string_view>

namespace engine {

// The separators of the player's locale.
struct NumberCulture {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
    std::string negativeSign = "-";
};

// Formats a whole number with a custom pattern such as "$#,0" or "0000": '0' is a digit
// that is always shown, '#' one shown only when significant, a ',' between digit
// placeholders groups the integer in threes, anything else (or text in quotes, or a
// character after a backslash) is copied as it stands. One ';' section for negatives is
// supported ("0;(0)"); without it negatives get the culture's minus sign.
std::string FormatNumber(long long value, std::string_view pattern, const NumberCulture& culture = {});

}  // namespace engine
