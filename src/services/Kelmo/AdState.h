#pragma once

#include <string_view>

namespace Kelmo {

// What the phone's ad service reports about an advert. The numbers are the service's.
enum class AdState : int { ERROR = 0, SUCC = 1, SHOW = 2, CLOSE = 3, CLICK = 4 };

constexpr std::string_view ToString(AdState state) {
    switch (state) {
        case AdState::ERROR:
            return "ERROR";
        case AdState::SUCC:
            return "SUCC";
        case AdState::SHOW:
            return "SHOW";
        case AdState::CLOSE:
            return "CLOSE";
        case AdState::CLICK:
            return "CLICK";
    }
    return "";
}

}  // namespace Kelmo
