#include "engine/graphics/WorldLabel.h"

namespace engine {

DrawnRegistry<WorldLabel>& WorldLabel::All() {
    static DrawnRegistry<WorldLabel> registry;
    return registry;
}

}  // namespace engine
