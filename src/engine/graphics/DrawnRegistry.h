#pragma once

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

// The woken components of one kind, for a renderer that would otherwise walk every object
// of the scene to find the few it draws. Read back in the objects' creation order (the
// order a walk of the scene would meet them in), sorted again only after a change; the
// sort is the registry's own business, so readers see it as unchanged.
template <typename T>
class DrawnRegistry {
public:
    void Add(T* c) {
        items_.push_back(c);
        sorted_ = false;
    }
    void Remove(T* c) { std::erase(items_, c); }
    const std::vector<T*>& InCreationOrder() const {
        if (!sorted_) {
            // Creation numbers never repeat, so a plain sort (which, unlike a stable one,
            // takes nothing from the heap) gives the one order.
            std::sort(items_.begin(), items_.end(), [](const T* a, const T* b) {
                return a->gameObject().creationIndex() < b->gameObject().creationIndex();
            });
            sorted_ = true;
        }
        return items_;
    }

private:
    mutable std::vector<T*> items_;
    mutable bool sorted_ = true;
};

class Camera;
class Canvas;
class EventSystem;
class SpriteRenderer;
class WorldLabel;

// What a renderer looks for in one world, kept by that world: its cameras, the sprites and
// labels standing in its scene, and its canvases with the event system that hands them the
// pointer. Each world has its own, so two worlds (two tests, a scene built after another)
// never see each other's objects.
struct Drawables {
    DrawnRegistry<Camera> cameras;
    DrawnRegistry<SpriteRenderer> sprites;
    DrawnRegistry<WorldLabel> labels;
    DrawnRegistry<Canvas> canvases;
    // The last one woken; null once it is gone.
    EventSystem* eventSystem = nullptr;
};

}  // namespace engine
