#pragma once

#include <cstdint>

namespace engine {

// Names one tween or sequence of a TweenManager: its slot plus the generation the slot had
// when it was created. A slot's generation moves on when its tween dies, so an id kept
// past that point simply reads as inactive, even after the slot holds a new tween.
struct TweenId {
    static constexpr uint32_t kInvalid = 0xFFFFFFFFu;
    static constexpr uint32_t kSequenceBit = 0x80000000u;

    uint32_t index = kInvalid;  // slot, with kSequenceBit set for sequences
    uint32_t generation = 0;

    bool valid() const { return index != kInvalid; }
    bool isSequence() const { return valid() && (index & kSequenceBit) != 0; }
    uint32_t slot() const { return index & ~kSequenceBit; }
    bool operator==(const TweenId&) const = default;
};

}  // namespace engine
