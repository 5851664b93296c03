#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Kelmo {

// Reads the texts the phone hands back the way the services' own tooling writes them:
// surrounding white space is allowed, an integer may carry a sign, a boolean is "true" or
// "false" in any letter case. None when the text does not convert.
class Convert {
public:
    static std::optional<int32_t> ToInt32(std::string_view text);
    static std::optional<int64_t> ToInt64(std::string_view text);
    static std::optional<bool> ToBoolean(std::string_view text);
    static std::optional<float> ToSingle(std::string_view text);
    static std::optional<double> ToDouble(std::string_view text);
};

}  // namespace Kelmo
