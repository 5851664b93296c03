/*
 * Resolves a path one generation at a time, each step searching the direct children of the
 * transform found before it.
 */
#include "services/Kelmo/Utils.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace Kelmo {
namespace {

engine::Transform* DirectChild(engine::Transform& parent, std::string_view name) {
    // Among siblings that share a name, the first in child order wins.
    for (engine::Transform* child : parent.children())
        if (child->gameObject().name() == name) return child;
    return nullptr;
}

}  // namespace

engine::Transform* Utils::findChild(engine::Transform* parent, std::string_view path) {
    if (!parent) return nullptr;
    if (path.empty()) return parent;
    engine::Transform* current = parent;
    size_t from = 0;
    while (true) {
        const size_t slash = path.find('/', from);
        // For "a/b" this yields "a", then "b". A leading, doubled or trailing slash yields an
        // empty name to match.
        const std::string_view name =
            path.substr(from, slash == std::string_view::npos ? slash : slash - from);
        current = DirectChild(*current, name);
        if (!current) return nullptr;
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    engine::Log::Info(">>>>>>>>>>>>>>>>>3");
    return current;
}

}  // namespace Kelmo
