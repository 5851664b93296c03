#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/CameraFacing.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace {
using engine::CameraFacing;
using engine::GameObject;
using engine::Quaternion;
using engine::SameBits;
using engine::Transform;
using engine::Vector3;
using engine::World;

// A holder the way the game's units, bases and turrets are: it may turn itself in its own
// LateUpdate, and its bar faces the camera, either through the pass or, for the reference,
// by the LookAt in the LateUpdate that the game used to do.
class Holder : public engine::Component {
public:
    Holder(Transform* bar, Transform* camera, bool whileShown, bool byPass)
        : bar_(bar), camera_(camera), whileShown_(whileShown), byPass_(byPass) {}
    void OnEnable() override {
        if (byPass_) handle_ = world().cameraFacing().Add(*this, *bar_, *camera_, whileShown_);
    }
    void OnDisable() override {
        if (byPass_) world().cameraFacing().Remove(handle_);
    }
    void LateUpdate() override {
        if (turnBy != 0)
            transform().SetLocalRotation(transform().localRotation() * Quaternion::Euler(0, turnBy, 0));
        if (!byPass_ && (!whileShown_ || bar_->gameObject().activeInHierarchy()))
            bar_->LookAt(camera_->position());
    }
    float turnBy = 0;

private:
    Transform* bar_;
    Transform* camera_;
    bool whileShown_, byPass_;
    CameraFacing::Handle handle_ = CameraFacing::kNone;
};

// A container (as the roster's object), holders under it, a bar over each, and a camera.
struct Scene {
    explicit Scene(bool byPass) : world(7) {
        camera = &world.CreateObject("camera")->transform();
        camera->SetPosition({0, 30, -20});
        container = &world.CreateObject("units")->transform();
        container->SetPosition({2, 0, 1});
        for (int i = 0; i < kHolders; ++i) {
            GameObject* unit = world.CreateObject("unit", container);
            unit->transform().SetLocalPosition(
                {static_cast<float>(i % 4) * 3, 0, static_cast<float>(i / 4) * 3});
            GameObject* bar = world.CreateObject("bar", &unit->transform());
            // Some bars sit off the holder's axis, so a holder turning in place moves them.
            bar->transform().SetLocalPosition({i % 3 == 0 ? 0.4f : 0.0f, 2, 0});
            holders.push_back(unit->AddComponent<Holder>(&bar->transform(), camera, i % 2 == 1, byPass));
            units.push_back(&unit->transform());
            bars.push_back(&bar->transform());
        }
    }
    static constexpr int kHolders = 12;
    World world;
    Transform* camera;
    Transform* container;
    std::vector<Transform*> units, bars;
    std::vector<Holder*> holders;
};

// One frame's worth of changes, the same for both scenes.
void Disturb(Scene& s, engine::Random& r, int frame) {
    const int what = r.Range(0, 12);
    const int i = r.Range(0, Scene::kHolders);
    for (Holder* h : s.holders) h->turnBy = 0;
    switch (what) {
        case 0:
            s.camera->SetPosition(s.camera->position() + Vector3{r.Range(-1.f, 1.f), 0, r.Range(-1.f, 1.f)});
            break;
        case 1:
            s.units[i]->SetPosition(s.units[i]->position() + Vector3{r.Range(-1.f, 1.f), 0, 0.5f});
            break;
        case 2:
            s.holders[i]->turnBy = r.Range(-30.f, 30.f);
            break;  // turns in place, in its LateUpdate
        case 3:
            s.units[i]->LookAt(s.units[(i + 1) % Scene::kHolders]->position() + Vector3{0, 1, 0});
            break;
        case 4:
            s.container->SetLocalRotation(Quaternion::Euler(0, static_cast<float>(frame), 0));
            break;
        case 5:
            s.container->SetLocalScale(Vector3::one() * r.Range(0.5f, 2.f));
            break;
        case 6:
            s.bars[i]->SetLocalRotation(Quaternion::Euler(10, 20, 30));
            break;  // someone else set it
        case 7:
            s.bars[i]->gameObject().SetActive(!s.bars[i]->gameObject().activeSelf());
            break;
        case 8:
            s.units[i]->gameObject().SetActive(!s.units[i]->gameObject().activeSelf());
            break;
        case 9: {
            // Deeper than the pass remembers, and back.
            Transform* deep = s.units[i];
            if (s.bars[i]->parent() == deep) {
                for (int k = 0; k < 4; ++k) deep = &s.world.CreateObject("link", deep)->transform();
            } else {
                deep = s.units[i];
            }
            s.bars[i]->SetParent(deep, false);
            break;
        }
        case 10:
            s.camera->SetPosition(s.bars[i]->position());
            break;  // the camera sits on a bar
        default:
            break;  // a still frame
    }
}

TEST(CameraFacing, EveryBarEndsEveryFrameBitForBitAsItsOwnLookAtLeftIt) {
    Scene pass(true), reference(false);
    engine::Random ra(11), rb(11);
    CameraFacing::Counts total;
    for (int frame = 0; frame < 3000; ++frame) {
        Disturb(pass, ra, frame);
        Disturb(reference, rb, frame);
        pass.world.Step(1.0f / 30);
        reference.world.Step(1.0f / 30);
        const CameraFacing::Counts c = pass.world.cameraFacing().lastCounts();
        total.looked += c.looked;
        total.reused += c.reused;
        total.kept += c.kept;
        for (int i = 0; i < Scene::kHolders; ++i)
            ASSERT_TRUE(SameBits(pass.bars[i]->localRotation(), reference.bars[i]->localRotation()))
                << "frame " << frame << " bar " << i;
    }
    // Every way through the pass was taken, or the comparison proves less than it says.
    EXPECT_GT(total.looked, 1000);
    EXPECT_GT(total.reused, 500);
    EXPECT_GT(total.kept, 2000);
}

TEST(CameraFacing, TurnsOnlyInTheFramesTheOwnerWouldHaveItsLateUpdate) {
    World world(1);
    Transform* camera = &world.CreateObject("camera")->transform();
    camera->SetPosition({0, 10, -10});
    GameObject* unit = world.CreateObject("unit");
    Transform* bar = &world.CreateObject("bar", &unit->transform())->transform();
    bar->SetLocalPosition({0, 2, 0});
    Holder* holder = unit->AddComponent<Holder>(bar, camera, true, true);
    const Quaternion untouched = bar->localRotation();
    ASSERT_EQ(world.cameraFacing().size(), 1u);

    world.cameraFacing().Run();  // not started yet: no LateUpdate would have run
    EXPECT_TRUE(SameBits(bar->localRotation(), untouched));
    world.Step(0.1f);
    EXPECT_FALSE(SameBits(bar->localRotation(), untouched));
    EXPECT_NEAR(Vector3::Dot(bar->forward(), (camera->position() - bar->position()).normalized()), 1.0f,
                1e-5f);

    // Hidden: left alone, and turned again in the frame it shows.
    bar->gameObject().SetActive(false);
    camera->SetPosition({5, 10, -10});
    const Quaternion hidden = bar->localRotation();
    world.Step(0.1f);
    EXPECT_TRUE(SameBits(bar->localRotation(), hidden));
    bar->gameObject().SetActive(true);
    world.Step(0.1f);
    EXPECT_NEAR(Vector3::Dot(bar->forward(), (camera->position() - bar->position()).normalized()), 1.0f,
                1e-5f);

    // A disabled owner leaves the pass altogether.
    holder->SetEnabled(false);
    EXPECT_EQ(world.cameraFacing().size(), 0u);
    camera->SetPosition({-5, 10, -10});
    const Quaternion before = bar->localRotation();
    world.Step(0.1f);
    EXPECT_TRUE(SameBits(bar->localRotation(), before));
    holder->SetEnabled(true);
    world.Step(0.1f);
    EXPECT_NEAR(Vector3::Dot(bar->forward(), (camera->position() - bar->position()).normalized()), 1.0f,
                1e-5f);

    // Destroying the holder takes its bar out with it.
    world.Destroy(unit);
    world.Step(0.1f);
    EXPECT_EQ(world.cameraFacing().size(), 0u);
}

TEST(CameraFacing, RemovingOneKeepsTheOthersAndHandlesAreSafeToRemoveTwice) {
    World world(1);
    Transform* camera = &world.CreateObject("camera")->transform();
    camera->SetPosition({0, 10, -10});
    struct Plain : engine::Component {};
    std::vector<Transform*> bars;
    std::vector<CameraFacing::Handle> handles;
    for (int i = 0; i < 4; ++i) {
        GameObject* o = world.CreateObject("holder");
        o->transform().SetPosition({static_cast<float>(i) * 4, 0, 0});
        Plain* owner = o->AddComponent<Plain>();
        bars.push_back(&world.CreateObject("bar", &o->transform())->transform());
        handles.push_back(world.cameraFacing().Add(*owner, *bars.back(), *camera, false));
    }
    world.Step(0.1f);
    world.cameraFacing().Remove(handles[1]);
    EXPECT_EQ(handles[1], CameraFacing::kNone);
    world.cameraFacing().Remove(handles[1]);
    EXPECT_EQ(world.cameraFacing().size(), 3u);
    const Quaternion removed = bars[1]->localRotation();
    camera->SetPosition({3, 12, -9});
    world.Step(0.1f);
    EXPECT_TRUE(SameBits(bars[1]->localRotation(), removed));
    for (int i : {0, 2, 3})
        EXPECT_NEAR(Vector3::Dot(bars[i]->forward(), (camera->position() - bars[i]->position()).normalized()),
                    1.0f, 1e-5f)
            << i;
    // The freed handle is given out again, and removing by the new one removes the new one.
    struct Plain2 : engine::Component {};
    GameObject* o = world.CreateObject("late");
    CameraFacing::Handle again =
        world.cameraFacing().Add(*o->AddComponent<Plain2>(), o->transform(), *camera, false);
    world.cameraFacing().Remove(handles[3]);
    EXPECT_EQ(world.cameraFacing().size(), 3u);
    world.cameraFacing().Remove(again);
    EXPECT_EQ(world.cameraFacing().size(), 2u);
}

}  // namespace
