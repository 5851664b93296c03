/*
 * Attaches components and spreads activity changes down the transform tree. SetActive and Attach
 * end in RefreshLiveState, which runs the hooks; while the world is constructing, Awake is held
 * back.
 */
#include "engine/GameObject.h"

#include "engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (!world_->constructing()) c->RefreshLiveState(true);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchy(!world_->constructing());
}

void GameObject::RefreshHierarchy(bool allowAwake) {
    Transform* parent = transform_.parent();
    bool nowActive = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // An unchanged object stops the walk, except an active one when Awake is allowed: components
    // below it may still be waiting for their first Awake from construction time.
    if (nowActive == activeInHierarchy_ && !(nowActive && allowAwake)) return;
    activeInHierarchy_ = nowActive;
    // Indexing, not iterators: a hook may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshLiveState(allowAwake);
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().RefreshHierarchy(allowAwake);
}

}  // namespace engine
