#include "engine/graphics/SpriteRenderer.h"

namespace engine {

DrawnRegistry<SpriteRenderer>& SpriteRenderer::All() {
    static DrawnRegistry<SpriteRenderer> registry;
    return registry;
}

}  // namespace engine
