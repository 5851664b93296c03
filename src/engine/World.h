#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/CameraFacing.h"
#include "engine/FrameProfile.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/graphics/DrawnRegistry.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class PhysicsWorld;

// The moments of a frame at which systems outside the object model (input, physics,
// rendering) do their work, in frame order.
enum class FramePhase { Input, Triggers, Render };

// Builds an object hierarchy; the world wakes and enables it once it is complete.
using Template = std::function<GameObject*(World& world, Transform* parent)>;

// Owns the scene and runs frames:
// input -> trigger contacts -> Start -> Update -> routines -> tweens -> LateUpdate ->
// destruction of objects marked this frame -> render.
class World {
public:
    // A real session draws from a clock-seeded generator; tests and the simulator fix the seed.
    World();
    explicit World(uint64_t seed);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    Screen& screen() { return screen_; }
    Input& input() { return input_; }
    TweenManager& tweens() { return tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    // Health bars and the like turning to the camera, in one pass after the LateUpdates.
    CameraFacing& cameraFacing() { return cameraFacing_; }
    const Screen& screen() const { return screen_; }
    // The world's cameras, sprites, labels, canvases and event system; renderers only read them.
    Drawables& drawables() { return drawables_; }
    const Drawables& drawables() const { return drawables_; }

    // Creates an empty active object. Outside a template or scene build it is live at once.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    // Builds the scene; every component is woken, then enabled, in creation order.
    void LoadScene(const std::function<void(World&)>& build);
    // Marks the object and its children; they go at the end of the frame.
    void Destroy(GameObject* object);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // One frame of `realDelta` seconds of real time.
    void Step(float realDelta);
    // Steps fixed frames of `frameDelta` until `seconds` of real time have passed.
    void Advance(double seconds, float frameDelta = 1.0f / 60.0f);

    void AddFrameHook(FramePhase phase, std::function<void()> hook);
    // From now on each frame adds its phases' times to the profile (null: stop).
    void SetProfile(FrameProfile* profile) { profile_ = profile; }

    void SetApplicationPause(bool paused);
    // Tells every component the application is quitting, then tears the scene down.
    void Quit();
    bool quitting() const { return quitting_; }

    bool constructing() const { return constructionDepth_ > 0; }

private:
    friend class Component;
    friend class GameObject;

    void RegisterBehaviour(Component* c);
    void QueueStart(Component* c);
    void EndConstruction(GameObject* root);
    void RunStarts();
    void FlushDestroyed();
    void CompactBehaviours();
    void DestroyNow(GameObject* object);
    void RunDestroyHooks(const std::vector<GameObject*>& objects);
    void Teardown();
    void ForEachLiveBehaviour(const std::function<void(Component&)>& fn);

    // The components whose Update (or LateUpdate) runs this frame: started, active and
    // enabled, and not yet found to have no such work. Kept in wake order, the order the
    // frame has always run them in, by each component's wake number; a component that
    // leaves leaves a hole (so a pass in progress keeps its place) and the holes are
    // swept out after the pass.
    struct UpdateList {
        struct Entry {
            int order;
            Component* component;
        };
        explicit UpdateList(Component::ListPlace Component::*p) : place(p) {}
        Component::ListPlace Component::*place;
        std::vector<Entry> entries;
        size_t holes = 0;
        uint64_t insertions = 0;  // tells a pass in progress that entries moved
    };
    // Brings the component's places in the two lists in line with its state.
    void SyncUpdateLists(Component* c);
    static void SetListed(UpdateList& list, Component* c, bool want);
    static void SweepHoles(UpdateList& list);
    void RunUpdates(UpdateList& list, bool late);

    Time time_;
    Random random_;
    Screen screen_;
    Input input_;
    TweenManager tweens_;
    RoutineScheduler routines_;
    Drawables drawables_;
    CameraFacing cameraFacing_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;
    size_t behaviourHoles_ = 0;  // entries of destroyed components, swept out by CompactBehaviours
    int nextWakeOrder_ = 0;
    UpdateList updaters_{&Component::updatePlace_}, lateUpdaters_{&Component::lateUpdatePlace_};
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> constructed_;
    std::vector<std::function<void()>> hooks_[3];
    std::unique_ptr<PhysicsWorld> physics_;
    FrameProfile* profile_ = nullptr;
    uint64_t nextCreationIndex_ = 0;
    int constructionDepth_ = 0;
    bool quitting_ = false;
    bool tornDown_ = false;
};

}  // namespace engine
