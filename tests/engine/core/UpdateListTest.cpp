#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

// The world visits only the components that have per-frame work. These tests pin down the
// order of that work and what a change made during a pass means for the same frame, since
// the simulator's replays depend on both.
namespace {
using engine::GameObject;
using engine::World;

// Journals its Update / LateUpdate and runs a scripted action in them.
class Actor : public engine::Component {
public:
    Actor(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void Update() override {
        journal_.push_back(name_);
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        journal_.push_back(name_ + ".late");
        if (onLate) onLate();
    }
    std::function<void()> onUpdate, onLate;

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

// Only an Update; its LateUpdate is the default, so it leaves the late pass.
class UpdateOnly : public engine::Component {
public:
    UpdateOnly(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void Update() override { journal_.push_back(name_); }

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

struct Scene {
    std::vector<std::string> j;
    World world{1};
    std::vector<GameObject*> objects;
    std::vector<Actor*> actors;

    // Objects a, b, c, ... each with one Actor, created (and so woken) in that order.
    explicit Scene(int count) {
        for (int i = 0; i < count; ++i) {
            std::string name(1, static_cast<char>('a' + i));
            GameObject* o = world.CreateObject(name);
            objects.push_back(o);
            actors.push_back(o->AddComponent<Actor>(j, name));
        }
        world.Step(0.1f);
        j.clear();
    }
    std::vector<std::string> Frame() {
        j.clear();
        world.Step(0.1f);
        return j;
    }
};

using Names = std::vector<std::string>;

TEST(UpdateList, LiveComponentsRunInWakeOrderWhateverOrderTheyComeBackIn) {
    Scene s(4);
    // Pooled objects leave and come back in another order: they keep their wake-order place.
    s.objects[2]->SetActive(false);
    s.objects[0]->SetActive(false);
    s.actors[1]->SetEnabled(false);
    EXPECT_EQ(s.Frame(), (Names{"d", "d.late"}));
    s.objects[2]->SetActive(true);
    s.actors[1]->SetEnabled(true);
    s.objects[0]->SetActive(true);
    EXPECT_EQ(s.Frame(), (Names{"a", "b", "c", "d", "a.late", "b.late", "c.late", "d.late"}));
    // A component added later to the first object was woken last, so it runs last.
    s.objects[0]->AddComponent<Actor>(s.j, "a2");
    s.Frame();
    EXPECT_EQ(s.Frame(),
              (Names{"a", "b", "c", "d", "a2", "a.late", "b.late", "c.late", "d.late", "a2.late"}));
}

// Objects made and destroyed level after level are swept out of the world's books now and
// then; the survivors keep their wake order through it, a pooled one away at the time too,
// and whatever is made afterwards runs after them.
TEST(UpdateList, WakeOrderHoldsWhileObjectsComeAndGoForGood) {
    Scene s(4);
    s.world.Destroy(s.objects[0]);
    s.objects[2]->SetActive(false);
    for (int round = 0; round < 50; ++round) {
        GameObject* passing = s.world.CreateObject("passing");
        passing->AddComponent<UpdateOnly>(s.j, "p");
        s.Frame();
        s.world.Destroy(passing);
    }
    s.Frame();
    s.objects[2]->SetActive(true);
    GameObject* late = s.world.CreateObject("late");
    late->AddComponent<UpdateOnly>(s.j, "z");
    s.Frame();
    EXPECT_EQ(s.Frame(), (Names{"b", "c", "d", "z", "b.late", "c.late", "d.late"}));
}

TEST(UpdateList, ChangesDuringAPassTakeEffectAtOnceForThoseNotYetVisited) {
    Scene s(5);
    s.actors[0]->SetEnabled(false);  // a: started, now off
    s.Frame();
    // During b's Update: a (already passed) comes back, c (ahead) is disabled, d's object is
    // deactivated, and e disables then re-enables itself through its object.
    s.actors[1]->onUpdate = [&] {
        s.actors[0]->SetEnabled(true);
        s.actors[2]->SetEnabled(false);
        s.objects[3]->SetActive(false);
        s.objects[4]->SetActive(false);
        s.objects[4]->SetActive(true);
    };
    EXPECT_EQ(s.Frame(), (Names{"b", "e", "a.late", "b.late", "e.late"}));
    s.actors[1]->onUpdate = nullptr;
    // During b's Update, ahead of them: c and d come back and run in this very pass.
    s.actors[1]->onUpdate = [&] {
        s.actors[2]->SetEnabled(true);
        s.objects[3]->SetActive(true);
    };
    EXPECT_EQ(s.Frame(), (Names{"a", "b", "c", "d", "e", "a.late", "b.late", "c.late", "d.late", "e.late"}));
    s.actors[1]->onUpdate = nullptr;
    // A component that turns itself off in Update misses its LateUpdate of the frame.
    s.actors[2]->onUpdate = [&] { s.actors[2]->SetEnabled(false); };
    EXPECT_EQ(s.Frame(), (Names{"a", "b", "c", "d", "e", "a.late", "b.late", "d.late", "e.late"}));
    s.actors[2]->onUpdate = nullptr;
    // Turned on during the late pass ahead of the cursor: its LateUpdate runs, Update next frame.
    s.actors[0]->onLate = [&] { s.actors[2]->SetEnabled(true); };
    EXPECT_EQ(s.Frame(), (Names{"a", "b", "d", "e", "a.late", "b.late", "c.late", "d.late", "e.late"}));
}

TEST(UpdateList, ObjectsMadeOrWokenDuringAPassWaitForTheirStart) {
    Scene s(2);
    GameObject* pooled = s.world.Instantiate([&](World& w, engine::Transform* parent) {
        GameObject* o = w.CreateObject("p", parent);
        o->AddComponent<Actor>(s.j, "p");
        o->SetActive(false);
        return o;
    });
    Actor* made = nullptr;
    s.actors[0]->onUpdate = [&] {
        pooled->SetActive(true);
        made = s.world.CreateObject("n")->AddComponent<Actor>(s.j, "n");
        s.actors[0]->onUpdate = nullptr;
    };
    EXPECT_EQ(s.Frame(), (Names{"a", "b", "a.late", "b.late"}));
    EXPECT_EQ(s.Frame(), (Names{"a", "b", "p", "n", "a.late", "b.late", "p.late", "n.late"}));
    ASSERT_NE(made, nullptr);
}

TEST(UpdateList, DestroyedObjectsRunTheRestOfTheirFrameThenLeave) {
    Scene s(3);
    s.actors[0]->onUpdate = [&] {
        s.world.Destroy(s.objects[1]);
        s.actors[0]->onUpdate = nullptr;
    };
    EXPECT_EQ(s.Frame(), (Names{"a", "b", "c", "a.late", "b.late", "c.late"}));
    EXPECT_EQ(s.Frame(), (Names{"a", "c", "a.late", "c.late"}));
    // A component without a LateUpdate leaves the late pass only, and never comes back.
    GameObject* o = s.world.CreateObject("u");
    o->AddComponent<UpdateOnly>(s.j, "u");
    s.Frame();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(s.Frame(), (Names{"a", "c", "u", "a.late", "c.late"}));
}

}  // namespace

namespace {

// Quitting from inside an Update tears the scene down under the pass: it must stop there
// instead of calling into components that no longer exist.
TEST(UpdateList, QuittingDuringAPassEndsIt) {
    Scene s(3);
    s.actors[1]->onUpdate = [&] { s.world.Quit(); };
    EXPECT_EQ(s.Frame(), (Names{"a", "b"}));
    EXPECT_TRUE(s.world.objects().empty());
    EXPECT_EQ(s.Frame(), Names{});
}

}  // namespace
