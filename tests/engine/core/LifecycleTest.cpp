/*
 * Drives a World by hand and checks which component hooks fire, when and in what order, then how
 * time scale, tweens and destruction act on a running world. Probes append "name:hook" strings to
 * a journal the test owns, and each test compares the whole journal, so a missing, extra or
 * misplaced hook fails it. Clearing the journal between steps limits the next expectation to what
 * happened since. Some hooks fire inside the call that causes them and others only inside Step, so
 * where a Step stands in a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace {
using engine::GameObject;
using engine::World;

// Records every hook it receives into a shared journal, prefixed with its name.
class Probe : public engine::Component {
public:
    // The journal is held by reference and must outlive the probe. Tests declare the vector before
    // the World, so it is destroyed after it.
    Probe(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { Note("quit"); }

private:
    void Note(const char* what) { journal_.push_back(name_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string name_;
};

TEST(Lifecycle, HooksRunInFrameOrder) {
    std::vector<std::string> j;
    World world;
    GameObject* go = world.CreateObject("a");
    go->AddComponent<Probe>(j, "a");
    // Awake and OnEnable run inside AddComponent on a live world; Start waits for the first Step.
    EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable"}));
    j.clear();
    world.Step(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    j.clear();
    world.Step(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"a:update", "a:late"}));
}

TEST(Lifecycle, SceneWakesEverythingBeforeEnablingAnything) {
    std::vector<std::string> j;
    World world;
    // While the loader runs, AddComponent calls no hook. Once it returns, all objects wake in
    // creation order before the first is enabled, so an OnEnable can count on the other objects
    // being awake.
    world.LoadScene([&](World& w) {
        w.CreateObject("a")->AddComponent<Probe>(j, "a");
        w.CreateObject("b")->AddComponent<Probe>(j, "b");
        EXPECT_TRUE(j.empty());
    });
    EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "b:awake", "a:enable", "b:enable"}));
}

TEST(Lifecycle, ActivationPropagatesThroughHierarchy) {
    std::vector<std::string> j;
    World world;
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c", &parent->transform());
    parent->AddComponent<Probe>(j, "p");
    child->AddComponent<Probe>(j, "c");
    // Uses up both pending Starts, so they can't show up in the later expectations.
    world.Step(0.1f);
    j.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays true while its parent is off; only the combined state turns
    // false.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(j, (std::vector<std::string>{"p:disable", "c:disable"}));
    j.clear();
    world.Step(0.1f);
    EXPECT_TRUE(j.empty()) << "inactive objects get no updates";

    // Switching off a child already hidden by its parent fires nothing, but the flag is
    // remembered: turning the parent on enables p alone.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"p:enable"}));
    j.clear();
    child->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c:enable"}));
}

TEST(Lifecycle, InactiveObjectIsWokenOnFirstActivationAndStartsOnlyWhenEnabled) {
    std::vector<std::string> j;
    World world;
    GameObject* go = world.Instantiate([&](World& w, engine::Transform* parent) {
        GameObject* o = w.CreateObject("t", parent);
        o->AddComponent<Probe>(j, "t");
        // Turned off before the builder returns, so the object leaves Instantiate without having
        // been woken.
        o->SetActive(false);
        return o;
    });
    world.Step(0.1f);
    EXPECT_TRUE(j.empty());
    go->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"t:awake", "t:enable"}));
    j.clear();

    auto* probe = go->GetComponent<Probe>();
    // No Step has run since activation, so Start is still pending here. The single "t:disable"
    // comes from this call, not from the Step below.
    probe->SetEnabled(false);
    world.Step(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"t:disable"})) << "no Start while disabled";
    j.clear();
    probe->SetEnabled(true);
    world.Step(0.1f);
    // SetEnabled logs the enable; the Step then delivers the held Start ahead of the first Update.
    EXPECT_EQ(j, (std::vector<std::string>{"t:enable", "t:start", "t:update", "t:late"}));
}

TEST(Lifecycle, DestroyAtEndOfFrameAndPauseQuit) {
    std::vector<std::string> j;
    World world;
    GameObject* parent = world.CreateObject("p");
    parent->AddComponent<Probe>(j, "p");
    world.CreateObject("c", &parent->transform())->AddComponent<Probe>(j, "c");
    GameObject* keep = world.CreateObject("k");
    keep->AddComponent<Probe>(j, "k");
    world.Step(0.1f);
    j.clear();

    // Destroy only schedules: p and its child still get a full Update and LateUpdate. At the end
    // of the frame the whole subtree is disabled before either object is destroyed, leaving k as
    // the one object.
    world.Destroy(parent);
    EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
    world.Step(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"p:update", "c:update", "k:update", "p:late", "c:late", "k:late",
                                           "p:disable", "c:disable", "p:destroy", "c:destroy"}));
    EXPECT_EQ(world.objects().size(), 1u);
    j.clear();

    world.SetApplicationPause(true);
    world.SetApplicationPause(false);
    // Quit also tears down what is left, so k gets disable and destroy after quit with no further
    // Step.
    world.Quit();
    EXPECT_EQ(j, (std::vector<std::string>{"k:pause", "k:resume", "k:quit", "k:disable", "k:destroy"}));
}

TEST(Lifecycle, TimeScaleSlowsGameTimeOnly) {
    World world;
    world.time().SetTimeScale(0.5f);
    // 2.0 s in steps of 0.1 makes 20 frames; each adds 0.05 to game time, which ends at 1.0.
    world.Advance(2.0, 0.1f);
    EXPECT_NEAR(world.time().unscaledTime(), 2.0f, 1e-4);
    EXPECT_NEAR(world.time().time(), 1.0f, 1e-4);
    EXPECT_EQ(world.time().frameCount(), 20);
}

TEST(Lifecycle, ReparentingUnderInactiveParentDisables) {
    std::vector<std::string> j;
    World world;
    GameObject* hidden = world.CreateObject("h");
    hidden->SetActive(false);
    GameObject* go = world.CreateObject("g");
    go->AddComponent<Probe>(j, "g");
    j.clear();
    // Moving under an inactive parent disables at once, without a Step.
    go->transform().SetParent(&hidden->transform());
    EXPECT_EQ(j, (std::vector<std::string>{"g:disable"}));
    EXPECT_FALSE(go->activeInHierarchy());
}

}  // namespace

namespace {

TEST(WorldTweens, RunInTheFrameAfterRoutinesOnGameOrRealTime) {
    engine::World world(1);
    world.time().SetTimeScale(0.5f);
    float game = 0, real = 0;
    world.tweens().To(&game, 1.0f, 1.0f).SetEase(engine::Ease::Linear);
    // SetUpdate(true) puts this tween on real time. After one real second at half speed, the game
    // tween has had 0.5 s of its 1 s, and linear easing makes that exactly 0.5.
    world.tweens().To(&real, 1.0f, 1.0f).SetEase(engine::Ease::Linear).SetUpdate(true);
    world.Advance(1.0, 0.1f);
    EXPECT_NEAR(game, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST(WorldTweens, DestroyingAnObjectKillsTweensAimedAtIt) {
    engine::World world(1);
    engine::GameObject* go = world.CreateObject("moving");
    engine::Transform* t = &go->transform();
    bool completed = false;
    world.tweens()
        .To([t] { return t->position(); }, [t](engine::Vector3 p) { t->SetPosition(p); },
            engine::Vector3{10, 0, 0}, 1.0f)
        .SetTarget(t)
        .OnComplete([&] { completed = true; });
    world.Step(0.1f);
    // The tween's lambdas hold the raw transform pointer, so it must not run once the object is
    // gone. SetTarget links the two. Advancing 2 s passes the tween's 1 s length, so a surviving
    // tween would have set completed.
    world.Destroy(go);
    world.Advance(2.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().tweenCount(), 0u);
}

}  // namespace
