#pragma once

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

// The woken components of one kind, for a renderer that would otherwise walk every object
// of the scene to find the few it draws. Read back in the objects' creation order (the
// order a walk of the scene would meet them in), sorted again only after a change.
template <typename T>
class DrawnRegistry {
public:
    void Add(T* c) {
        items_.push_back(c);
        sorted_ = false;
    }
    void Remove(T* c) { std::erase(items_, c); }
    const std::vector<T*>& InCreationOrder() {
        if (!sorted_) {
            std::stable_sort(items_.begin(), items_.end(), [](const T* a, const T* b) {
                return a->gameObject().creationIndex() < b->gameObject().creationIndex();
            });
            sorted_ = true;
        }
        return items_;
    }

private:
    std::vector<T*> items_;
    bool sorted_ = true;
};

}  // namespace engine
