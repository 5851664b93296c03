#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/graphics/Material.h"

namespace engine {

class Transform;

// Draws one model many times, each copy placed in the space of a transform of its own
// (its anchor, which it follows and whose object must be active for it to show), and shown
// and tinted on its own. Made for what a map has thousands of, such as the cells' border
// segments: a copy is a slot in a few dense arrays, so showing, hiding or tinting one reads
// nothing of the scene, where an object per copy costs a cold read of that object, its
// components and its material on a big map. The one material holds what the copies share
// (the texture offset, the glow); each copy's colour is its own.
class InstancedMeshRenderer : public Component {
public:
    struct Placement {
        const Transform* anchor = nullptr;
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        Vector3 scale = Vector3::one();
    };

    InstancedMeshRenderer() = default;
    explicit InstancedMeshRenderer(std::string meshKind) : meshKind_(std::move(meshKind)) {}

    const std::string& meshKind() const { return meshKind_; }
    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // Grows or shrinks to `count` copies; new ones are hidden, white and unplaced (no anchor:
    // never drawn).
    void Resize(size_t count);
    size_t size() const { return placements_.size(); }
    void Place(uint32_t copy, const Placement& placement) { placements_[copy] = placement; }
    const Placement& placement(uint32_t copy) const { return placements_[copy]; }

    bool shown(uint32_t copy) const { return (shown_[copy >> 6] >> (copy & 63)) & 1u; }
    void SetShown(uint32_t copy, bool shown) {
        const uint64_t bit = uint64_t{1} << (copy & 63);
        if (shown) {
            shown_[copy >> 6] |= bit;
        } else {
            shown_[copy >> 6] &= ~bit;
        }
    }
    // The shown flags, 64 copies to a word, so that a reader can skip the hidden ones.
    std::span<const uint64_t> shownWords() const { return shown_; }

    Color color(uint32_t copy) const { return colors_[copy]; }
    void SetColor(uint32_t copy, Color color) { colors_[copy] = color; }
    // Asks for the colours of `count` copies from `first` on ahead of their use.
    void PrefetchColors(uint32_t first, uint32_t count) const {
        if (first + count <= colors_.size()) {
            __builtin_prefetch(&colors_[first], 1);
            __builtin_prefetch(&colors_[first + count - 1], 1);
        }
    }

    bool visible() const { return isActiveAndEnabled(); }

private:
    std::string meshKind_;
    Material material_;
    std::vector<Placement> placements_;
    std::vector<uint64_t> shown_;
    std::vector<Color> colors_;
};

// One copy of an instanced renderer, as its user holds it; empty when there is none.
struct MeshCopy {
    InstancedMeshRenderer* renderer = nullptr;
    uint32_t index = 0;

    explicit operator bool() const { return renderer != nullptr; }
    bool shown() const { return renderer && renderer->shown(index); }
    Color color() const { return renderer ? renderer->color(index) : Color::clear(); }
};

}  // namespace engine
