/*
 * Checks that a model can be broken into flying fragments and put back together. The fixture
 * builds an intact object beside four inactive fragments with rigid bodies and records their local
 * poses. Breaking hides the intact object, shows the fragments, pushes them outwards and vibrates
 * once; restoring must bring back the recorded poses, so that a second break starts like the
 * first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LevelWorld.h"
#include "engine/physics/Rigidbody.h"
#include "level/DestructionObject.h"

namespace {
using engine::Vector3;
using game::DestructionObject;

class Destruction : public level_test::LevelWorld {
public:
    // A model standing at (10, 0, 10): the intact building and four fragments in poses of
    // their own around the centre.
    void SetUp() override {
        world.LoadScene([&](engine::World& w) {
            engine::GameObject* root = w.CreateObject("Model");
            root->transform().SetPosition({10, 0, 10});
            model = root->AddComponent<DestructionObject>();
            model->newObject = w.CreateObject("Intact", &root->transform());
            for (int i = 0; i < 4; ++i) {
                engine::GameObject* piece = w.CreateObject("Fragment", &root->transform());
                // Each piece gets a different pose away from the origin, from (-1.5, 0.5, -0.5)
                // for i = 0 to (1.5, 3.5, 0.5) for i = 3, so a lost or mixed-up pose shows in the
                // checks.
                piece->transform().SetLocalPosition({i - 1.5f, 0.5f + i, (i % 2) - 0.5f});
                piece->transform().SetLocalEulerAngles({10.0f * i, 30.0f * i, 5.0f});
                piece->AddComponent<engine::Rigidbody>();
                piece->SetActive(false);
                model->brokenObjects.push_back(piece);
                // Stored in the same order as brokenObjects, which lets the tests compare by
                // index.
                start.push_back({piece->transform().localPosition(), piece->transform().localRotation()});
            }
        });
    }

    struct Pose {
        Vector3 position;
        engine::Quaternion rotation;
    };
    DestructionObject* model = nullptr;
    std::vector<Pose> start;
};

TEST_F(Destruction, BreakingSwapsTheModelForFragmentsThrownAwayFromTheCentre) {
    // The bodies are found although every fragment is still inactive.
    ASSERT_EQ(model->Rigidbodies().size(), 4u);
    EXPECT_FALSE(model->IsBroked());
    model->Broke();
    EXPECT_TRUE(model->IsBroked());
    EXPECT_FALSE(model->newObject->activeSelf());
    ASSERT_EQ(vibrator.calls().size(), 1u);
    EXPECT_EQ(vibrator.calls()[0].milliseconds, DestructionObject::kVibrationMs);
    for (engine::Rigidbody* body : model->Rigidbodies()) {
        EXPECT_TRUE(body->gameObject().activeSelf());
        Vector3 away = body->transform().position() - model->transform().position();
        // A positive dot product means that the velocity points within 90 degrees of the direction
        // from the model's centre to the piece.
        EXPECT_GT(Vector3::Dot(body->velocity(), away), 0.0f);
    }
    Vector3 before = model->Rigidbodies()[0]->transform().position();
    world.Advance(0.5);
    EXPECT_GT(Vector3::Distance(model->Rigidbodies()[0]->transform().position(), before), 1.0f);
}

TEST_F(Destruction, RestoringAfterABreakPutsEveryFragmentBackStillAndShowsTheModel) {
    model->Broke();
    // Time for the pieces to fly off, so that Restore has something to undo.
    world.Advance(1.0);
    model->Restore();
    EXPECT_FALSE(model->IsBroked());
    EXPECT_TRUE(model->newObject->activeSelf());
    for (size_t i = 0; i < model->brokenObjects.size(); ++i) {
        engine::GameObject* piece = model->brokenObjects[i];
        EXPECT_FALSE(piece->activeSelf());
        EXPECT_NEAR(Vector3::Distance(piece->transform().localPosition(), start[i].position), 0.0f, 1e-4f);
        EXPECT_NEAR(engine::Quaternion::Angle(piece->transform().localRotation(), start[i].rotation), 0.0f,
                    0.05f);
        EXPECT_EQ(piece->GetComponent<engine::Rigidbody>()->velocity(), Vector3::zero());
    }
    // Broken again, the pieces fly from where the intact model had them, not from where
    // the last explosion left them.
    model->Broke();
    // Read before a frame runs, so this is the pose from which the pieces set off.
    EXPECT_NEAR(Vector3::Distance(model->brokenObjects[2]->transform().localPosition(), start[2].position),
                0.0f, 1e-4f);
}

}  // namespace
