/*
 * Folds numbers and raw bytes into one running hash, in which the order of the values counts as
 * well as the values.
 */
#include "render/FrameSignature.h"

#include <cstring>

#include "engine/graphics/Mesh.h"

namespace render {

namespace {
constexpr uint64_t kPrime = 1099511628211ull;
}

void FrameSignature::Mix(uint64_t value) {
    hash_ = (hash_ ^ value) * kPrime;
}

void FrameSignature::MixBytes(const void* data, size_t size) {
    // Four bytes a step: a frame's lists are tens of kilobytes, read every frame.
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        uint32_t word;
        // Copied rather than cast, since the data need not be aligned for a uint32_t.
        std::memcpy(&word, bytes + i, sizeof(word));
        Mix(word);
    }
    for (; i < size; ++i) Mix(bytes[i]);
}

uint64_t FrameSignature::OfMesh(const engine::Mesh& mesh) {
    FrameSignature s;
    s.Mix(mesh.vertices.size());
    s.Mix(mesh.triangles.size());
    s.Mix(mesh.colors.size());
    // Reads at most 16 points: 100 vertices give a step of 7 and 15 points, while fewer than 16
    // are all read.
    const size_t step = mesh.vertices.size() / 16 + 1;
    for (size_t i = 0; i < mesh.vertices.size(); i += step)
        s.MixBytes(&mesh.vertices[i], sizeof(mesh.vertices[i]));
    return s.value();
}

}  // namespace render
