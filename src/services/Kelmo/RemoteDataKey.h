#pragma once

#include <string_view>

namespace Kelmo {

// Switches the maker can flip remotely. The Java side looks them up by these names.
enum class RemoteDataKey : int { is_shen_he = 0, is_shield_area = 1 };

// Empty for a value outside the list: such a key has no name to ask for.
constexpr std::string_view ToString(RemoteDataKey key) {
    switch (key) {
        case RemoteDataKey::is_shen_he:
            return "is_shen_he";
        case RemoteDataKey::is_shield_area:
            return "is_shield_area";
    }
    return "";
}

}  // namespace Kelmo
