#include "engine/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Channel.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

World::World() : World(0) {
    random_ = Random::FromClock();
}
World::World(uint64_t seed) : random_(seed), physics_(std::make_unique<PhysicsWorld>(*this)) {
    tweens_.SeedShakes(seed);
    AddFrameHook(FramePhase::Triggers, [this] { physics_->Step(time_.deltaTime()); });
}

World::~World() {
    Teardown();
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    o->creationIndex_ = ++nextCreationIndex_;
    if (constructing()) constructed_.push_back(o);
    if (parent) o->transform().SetParent(parent, false);
    return o;
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    // Builds nest: a template instantiated inside LoadScene takes the depth from 1 to 2 and back,
    // so nothing wakes until the outer build returns to 0.
    ++constructionDepth_;
    GameObject* root = tmpl ? tmpl(*this, parent) : nullptr;
    --constructionDepth_;
    if (constructionDepth_ == 0) EndConstruction(root);
    return root;
}

void World::LoadScene(const std::function<void(World&)>& build) {
    ++constructionDepth_;
    build(*this);
    --constructionDepth_;
    if (constructionDepth_ == 0) EndConstruction(nullptr);
}

void World::EndConstruction(GameObject* /*root*/) {
    std::vector<GameObject*> built;
    // Taking the list first lets an Awake instantiate more objects: that nested build fills and
    // finishes a list of its own.
    built.swap(constructed_);
    // Every component is woken before any is enabled, so OnEnable handlers can rely on
    // what the other objects registered in their Awake.
    for (GameObject* o : built) {
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        // The size is read again on each turn, so a component that an Awake appends to this object
        // is reached too.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Activity is tested per component because an earlier Awake may have switched the
            // object off.
            if (c->awoken_ || !o->activeInHierarchy()) continue;
            c->awoken_ = true;
            RegisterBehaviour(c);
            c->Awake();
        }
    }
    for (GameObject* o : built) {
        if (o->destroyed_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RefreshLiveState(true);
    }
}

void World::RegisterBehaviour(Component* c) {
    c->behaviourIndex_ = static_cast<int>(behaviours_.size());
    c->wakeOrder_ = nextWakeOrder_++;
    behaviours_.push_back(c);
}

void World::SyncUpdateLists(Component* c) {
    const bool live = c->started_ && c->liveEnabled_ && !c->destroying_;
    SetListed(updaters_, c, live && c->hasUpdate_);
    SetListed(lateUpdaters_, c, live && c->hasLateUpdate_);
}

void World::SetListed(UpdateList& list, Component* c, bool want) {
    Component::ListPlace& place = c->*list.place;
    if (place.listed == want) return;
    place.listed = want;
    const int order = c->wakeOrder_;
    auto& entries = list.entries;
    // A pooled object that comes back before the next pass finds its own hole by the hint.
    size_t at = static_cast<size_t>(place.slot);
    if (place.slot < 0 || at >= entries.size() || entries[at].order != order)
        at = static_cast<size_t>(
            std::lower_bound(entries.begin(), entries.end(), order,
                             [](const UpdateList::Entry& e, int o) { return e.order < o; }) -
            entries.begin());
    place.slot = static_cast<int>(at);
    const bool own = at < entries.size() && entries[at].order == order;
    if (!want) {
        if (own) {
            entries[at].component = nullptr;
            ++list.holes;
        }
    } else if (own) {
        entries[at].component = c;
        --list.holes;
    } else {
        if (at < entries.size()) ++list.insertions;
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), UpdateList::Entry{order, c});
    }
}

// Compacts in place, keeping the order, and renews the slot hint of each component that moves.
void World::SweepHoles(UpdateList& list) {
    if (list.holes == 0) return;
    size_t kept = 0;
    for (const UpdateList::Entry& e : list.entries)
        if (e.component) {
            (e.component->*list.place).slot = static_cast<int>(kept);
            list.entries[kept++] = e;
        }
    list.entries.resize(kept);
    list.holes = 0;
}

void World::QueueStart(Component* c) {
    // The flag keeps a component in the queue at most once; RunStarts clears it on taking the
    // component out.
    if (c->queuedForStart_) return;
    c->queuedForStart_ = true;
    pendingStart_.push_back(c);
}

// The object stays alive until FlushDestroyed, so code that is still running on it can finish.
// Null, dead and already queued objects are ignored.
void World::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), object) == pendingDestroy_.end())
        pendingDestroy_.push_back(object);
}

void World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void World::RunStarts() {
    // Components enabled by a Start get their Start in the same pass. One disabled before
    // its first frame leaves the queue and joins it again when it is next enabled, so pooled
    // objects that sit inactive cost nothing here.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // DestroyNow blanks the queue entries of components it frees.
        if (!c) continue;
        c->queuedForStart_ = false;
        if (c->started_ || !c->liveEnabled_) continue;
        // This must precede SyncUpdateLists, which lists only started components. A Start that
        // disables its component can then take it off the lists again.
        c->started_ = true;
        SyncUpdateLists(c);
        c->Start();
    }
    pendingStart_.clear();
}

void World::Step(float realDelta) {
    time_.BeginFrame(realDelta);
    routines_.SetClock(time_.timeAsDouble(), time_.routineRealTime(), time_.frameCount());
    FrameTimer timer(profile_);
    input_.BeginFrame();
    for (auto& h : hooks_[static_cast<int>(FramePhase::Input)]) h();
    timer.Mark(FrameProfile::Input);
    for (auto& h : hooks_[static_cast<int>(FramePhase::Triggers)]) h();
    timer.Mark(FrameProfile::Physics);
    RunStarts();
    timer.Mark(FrameProfile::Starts);
    RunUpdates(updaters_, false);
    timer.Mark(FrameProfile::Updates);
    if (!time_.held()) routines_.Tick();
    timer.Mark(FrameProfile::Routines);
    tweens_.Update(time_.deltaTime(), time_.unscaledDeltaTime());
    timer.Mark(FrameProfile::Tweens);
    RunUpdates(lateUpdaters_, true);
    cameraFacing_.Run();
    timer.Mark(FrameProfile::LateUpdates);
    FlushDestroyed();
    timer.Mark(FrameProfile::Destroy);
    for (auto& h : hooks_[static_cast<int>(FramePhase::Render)]) h();
    timer.Mark(FrameProfile::Render);
    timer.Finish();
}

void World::RunUpdates(UpdateList& list, bool late) {
    // Only components live now are listed; one that turns live during the pass runs in it
    // if its place is still ahead, one that stops before its turn is skipped. Components
    // woken during the pass have not started, so they are not listed yet.
    for (size_t i = 0; i < list.entries.size(); ++i) {
        Component* c = list.entries[i].component;
        if (!c) continue;
        // Both values are saved before the call, because the call may insert entries and shift
        // this one.
        const int order = list.entries[i].order;
        const uint64_t insertions = list.insertions;
        if (late)
            c->LateUpdate();
        else
            c->Update();
        if (tornDown_) return;  // a hook quit the game: the components are gone
        if (!(late ? c->hasLateUpdate_ : c->hasUpdate_)) SetListed(list, c, false);
        if (list.insertions != insertions) {
            // Entries were inserted before the cursor: find our place again.
            auto at = std::upper_bound(list.entries.begin(), list.entries.end(), order,
                                       [](int o, const UpdateList::Entry& e) { return o < e.order; });
            // One less than the next entry, because the loop adds one. If order 3 joins 2, 5, 9
            // while 5 runs, the search gives index 3, i becomes 2 and the next turn runs 9.
            i = static_cast<size_t>(at - list.entries.begin()) - 1;
        }
    }
    // Holes are swept only after the pass, as compacting would move entries under the loop's
    // index.
    SweepHoles(list);
}

void World::Advance(double seconds, float frameDelta) {
    double remaining = seconds;
    // The last step is cut short: 1.25 s in frames of 0.5 runs 0.5, 0.5 and 0.25. The threshold
    // keeps a tiny rounding remainder from costing another step. frameDelta must be above zero, or
    // the remainder never shrinks.
    while (remaining > 1e-9) {
        float dt = static_cast<float>(std::min<double>(frameDelta, remaining));
        Step(dt);
        remaining -= dt;
    }
}

void World::ForEachLiveBehaviour(const std::function<void(Component&)>& fn) {
    // The count is fixed up front, so behaviours registered by a callback are not visited.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && c->gameObject().activeInHierarchy() && !c->destroying_) fn(*c);
    }
}

void World::SetApplicationPause(bool paused) {
    ForEachLiveBehaviour([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::Quit() {
    if (quitting_) return;
    // Set before the callbacks, so a Quit called from OnApplicationQuit returns at once.
    quitting_ = true;
    ForEachLiveBehaviour([](Component& c) { c.OnApplicationQuit(); });
    Teardown();
}

void World::FlushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        for (GameObject* o : batch)
            if (!o->destroyed_) DestroyNow(o);
    }
    // Objects made and destroyed level after level (a state's shape and its scenery) would
    // otherwise leave a hole each in the list for good.
    if (behaviourHoles_ * 2 > behaviours_.size()) CompactBehaviours();
}

void World::CompactBehaviours() {
    size_t kept = 0;
    for (Component* c : behaviours_) {
        if (!c) continue;
        c->behaviourIndex_ = static_cast<int>(kept);
        behaviours_[kept++] = c;
    }
    behaviours_.resize(kept);
    behaviourHoles_ = 0;
}

void World::DestroyNow(GameObject* root) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    RunDestroyHooks(subtree);
    // Tweens aimed at the dead objects would write into freed memory.
    for (GameObject* o : subtree) {
        tweens_.KillTarget(&o->transform());
        for (auto& c : o->components_) tweens_.KillTarget(c.get());
    }
    root->transform().SetParent(nullptr, true);
    std::unordered_set<GameObject*> gone(subtree.begin(), subtree.end());
    for (GameObject* o : subtree)
        for (auto& c : o->components_) {
            if (c->behaviourIndex_ >= 0) {
                behaviours_[static_cast<size_t>(c->behaviourIndex_)] = nullptr;
                c->behaviourIndex_ = -1;
                ++behaviourHoles_;
            }
            SetListed(updaters_, c.get(), false);
            SetListed(lateUpdaters_, c.get(), false);
            std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(),
                         static_cast<Component*>(nullptr));
        }
    std::erase_if(pendingDestroy_, [&](GameObject* o) { return gone.count(o) > 0; });
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return gone.count(o.get()) > 0; });
}

// Works in two passes, so that every object given is marked, disabled and rid of its components'
// routines before the first OnDestroy runs. Components that were never woken get no OnDestroy.
void World::RunDestroyHooks(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            c->destroying_ = true;
            if (c->liveEnabled_) {
                // Cleared ahead of OnDisable, so that the component already counts as disabled
                // inside its own handler.
                c->liveEnabled_ = false;
                SyncUpdateLists(c.get());
                c->OnDisable();
            }
            routines_.StopAllOf(c.get());
        }
    }
    for (GameObject* o : objects)
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
}

void World::Teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    // Scene order: parents before children, as they were created.
    std::vector<GameObject*> all;
    all.reserve(objects_.size());
    for (auto& o : objects_)
        if (!o->destroyed_) all.push_back(o.get());
    RunDestroyHooks(all);
    // Channels are static members of the game's classes: a listener this world left behind
    // (a component that never unsubscribed, a test's handler) must not outlive it, while
    // another world's listeners stay where they are.
    ChannelBase::DropWorldEverywhere(*this);
    routines_.StopAll();
    behaviours_.clear();
    behaviourHoles_ = 0;
    updaters_.entries.clear();
    updaters_.holes = 0;
    lateUpdaters_.entries.clear();
    lateUpdaters_.holes = 0;
    pendingStart_.clear();
    pendingDestroy_.clear();
    objects_.clear();
}

}  // namespace engine
