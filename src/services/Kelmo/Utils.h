#pragma once

#include <string_view>

namespace engine {
class Transform;
}

namespace Kelmo {

class Utils {
public:
    // Walks a "/"-separated path of child names down from `parent`. None when the parent is
    // missing or a step has no such child; the parent itself for an empty path.
    static engine::Transform* findChild(engine::Transform* parent, std::string_view path);
};

}  // namespace Kelmo
