/*
 * Defines the scene node that owns its components and holds its transform by value. Components are
 * added and looked up by type through templates, and the child searches follow the transform's
 * children from object to object. Activity is kept as two flags, the object's own and the combined
 * one, and searches read the combined flag without walking up the parents.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace engine {

class World;

// A named node of the scene with a transform and components. Activity propagates down:
// an object is active in the hierarchy when it and all its parents are active.
class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }
    // Rises with every object the world creates: the scene's order.
    uint64_t creationIndex() const { return creationIndex_; }

    // The component's constructor runs before it is attached, so gameObject(), transform() and
    // world() are not usable there; Awake is the first hook that can use them. Outside world
    // construction, on an active object, Awake has already run when this returns, and so has
    // OnEnable if the component is enabled.
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* c = owned.get();
        Attach(std::move(owned));
        return c;
    }
    // Matches by dynamic_cast, so T may be a base class. The component attached first wins, and
    // null means none matched.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Searches depth first, this object before its children, and a whole branch before the next
    // sibling. By default an inactive object ends the search of its branch.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps, so a per-frame search allocates nothing.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        // Clearing keeps the vector's capacity, so a reused list stops allocating once it has
        // grown large enough.
        out.clear();
        CollectInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    // Recomputes activity below this object after a change of activity or parent.
    void RefreshHierarchy(bool allowAwake);
    // Appends without clearing, because the recursion gathers the whole subtree into one list.
    // Parents come before their children.
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Starts true to agree with activeSelf_ on an object without a parent.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    uint64_t creationIndex_ = 0;
    Transform transform_;
    // Declared after transform_, so components are destroyed first, while the transform and name
    // still exist.
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
