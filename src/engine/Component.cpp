/*
 * Turns changes of activity, enabled flag and destruction into hook calls, and ties routines to
 * their component. RefreshLiveState compares the wanted state with liveEnabled_ and acts only on a
 * difference, so repeated calls do not repeat OnEnable or OnDisable.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLiveState(!world().constructing());
}

void Component::RefreshLiveState(bool allowAwake) {
    bool active = gameObject_->activeInHierarchy() && !destroying_;
    if (active && !awoken_ && allowAwake) {
        // Set before Awake runs, so a refresh triggered from inside Awake cannot call it a second
        // time.
        awoken_ = true;
        world().RegisterBehaviour(this);
        Awake();
        active = gameObject_->activeInHierarchy() && !destroying_;  // Awake may deactivate
    }
    bool live = active && enabled_ && awoken_;
    if (live && !liveEnabled_) {
        // The flag and update lists change before the hook, so OnEnable already sees the component
        // as live.
        liveEnabled_ = true;
        world().SyncUpdateLists(this);
        if (!started_) world().QueueStart(this);
        OnEnable();
    } else if (!live && liveEnabled_) {
        liveEnabled_ = false;
        world().SyncUpdateLists(this);
        OnDisable();
    }
    // Tests activity rather than live, so disabling just the component leaves its routines
    // running.
    if (!gameObject_->activeInHierarchy() || destroying_) world().routines().StopAllOf(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy() || destroying_) return {};
    return world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Component::StopAllRoutines() { world().routines().StopAllOf(this); }
bool Component::IsRoutineRunning(RoutineHandle handle) const { return world().routines().IsRunning(handle); }

RoutineFramePool* RoutineFramePoolOf(const Component* owner) {
    return owner->gameObject_ ? &owner->world().routines().framePool() : nullptr;
}

}  // namespace engine
