#pragma once

#include <string_view>

namespace Kelmo {

// The store the app was distributed through. NO also stands for "not on the phone".
enum class Channel : int { NO = 0, MI = 1, OPPO = 2, VIVO = 3 };

constexpr std::string_view ToString(Channel channel) {
    switch (channel) {
        case Channel::NO:
            return "NO";
        case Channel::MI:
            return "MI";
        case Channel::OPPO:
            return "OPPO";
        case Channel::VIVO:
            return "VIVO";
    }
    return "";
}

}  // namespace Kelmo
