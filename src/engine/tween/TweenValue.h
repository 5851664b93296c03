#pragma once

#include <cstring>
#include <type_traits>

#include "engine/Math.h"

namespace engine {

enum class TweenKind : uint8_t { Float, Vector2, Vector3, Quaternion, Color, Shake, Callback };

// The value of any kind of tween as raw components, so that one dense record type can hold
// every tween the manager runs.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

template <typename T>
struct TweenTraits;
template <>
struct TweenTraits<float> {
    static constexpr TweenKind kind = TweenKind::Float;
};
template <>
struct TweenTraits<Vector2> {
    static constexpr TweenKind kind = TweenKind::Vector2;
};
template <>
struct TweenTraits<Vector3> {
    static constexpr TweenKind kind = TweenKind::Vector3;
};
template <>
struct TweenTraits<Quaternion> {
    static constexpr TweenKind kind = TweenKind::Quaternion;
};
template <>
struct TweenTraits<Color> {
    static constexpr TweenKind kind = TweenKind::Color;
};

template <typename T>
concept TweenValueType = requires {
    TweenTraits<T>::kind;
};

// Bytes of the game-side value a tween of this kind reads and writes.
constexpr size_t TweenValueSize(TweenKind kind) {
    switch (kind) {
        case TweenKind::Float:
            return sizeof(float);
        case TweenKind::Vector2:
            return sizeof(Vector2);
        case TweenKind::Vector3:
        case TweenKind::Shake:
            return sizeof(Vector3);
        case TweenKind::Quaternion:
            return sizeof(Quaternion);
        case TweenKind::Color:
            return sizeof(Color);
        case TweenKind::Callback:
            return 0;
    }
    return 0;
}

template <TweenValueType T>
TweenValue PackTweenValue(const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(TweenValue));
    TweenValue r;
    std::memcpy(r.v, &value, sizeof(T));
    return r;
}

template <TweenValueType T>
T UnpackTweenValue(const TweenValue& value) {
    T r;
    std::memcpy(&r, value.v, sizeof(T));
    return r;
}

}  // namespace engine
