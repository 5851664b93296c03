/*
 * Checks that Utils::findChild resolves a slash-separated path one direct child at a time, and
 * that finding a child leaves a marker in the log.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "services/Kelmo/Utils.h"

namespace {
using Kelmo::Utils;

TEST(KelmoUtilsFindChild, WalksDirectChildrenOnePathStepAtATime) {
    engine::World world(1);
    engine::Transform& root = world.CreateObject("Root")->transform();
    engine::Transform& panel = world.CreateObject("Panel", &root)->transform();
    engine::Transform& button = world.CreateObject("Button", &panel)->transform();
    world.CreateObject("Deep", &button);

    const struct {
        const char* path;
        engine::Transform* expected;
        bool logged;
    } cases[] = {
        {"Panel", &panel, true},           {"Panel/Button", &button, true},   {"", &root, false},
        {"Button", nullptr, false},  // a grandchild is not a child
        {"Panel/Missing", nullptr, false}, {"Panel/Button/", nullptr, false}, {"/Panel", nullptr, false},
    };
    for (const auto& c : cases) {
        // A new capture for each path, so a marker logged for an earlier one cannot count here.
        engine::LogCapture log;
        EXPECT_EQ(Utils::findChild(&root, c.path), c.expected) << c.path;
        EXPECT_EQ(log.contains(">>>>>>>>>>>>>>>>>3"), c.logged) << c.path;
    }
    // A null start is accepted and finds nothing, so callers need no check of their own.
    EXPECT_EQ(Utils::findChild(nullptr, "Panel"), nullptr);
}

}  // namespace
