#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
struct Mesh;
}

namespace render {

// A 64-bit FNV-1a over what a picture is made of. Two frames with the same signature draw the
// same pixels, so a frame whose signature is the last one's need not be drawn at all.
class FrameSignature {
public:
    void Mix(uint64_t value);
    // Plain data only: padding would mix in whatever the bytes happen to hold.
    void MixBytes(const void* data, size_t size);
    template <class T>
    void MixAll(const std::vector<T>& items) {
        Mix(items.size());
        MixBytes(items.data(), items.size() * sizeof(T));
    }
    uint64_t value() const { return hash_; }

    // What changing a run-time mesh touches: its sizes and a sample of its points.
    static uint64_t OfMesh(const engine::Mesh& mesh);

private:
    uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace render
