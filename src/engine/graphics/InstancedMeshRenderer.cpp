#include "engine/graphics/InstancedMeshRenderer.h"

#include <algorithm>

namespace engine {

void InstancedMeshRenderer::Resize(size_t count) {
    const size_t before = placements_.size();
    placements_.resize(count);
    colors_.resize(count, Color::white());
    shown_.resize((count + 63) / 64, 0);
    // Copies dropped and brought back start hidden, like new ones.
    for (size_t copy = std::min(before, count); copy < shown_.size() * 64; ++copy)
        shown_[copy >> 6] &= ~(uint64_t{1} << (copy & 63));
}

}  // namespace engine
