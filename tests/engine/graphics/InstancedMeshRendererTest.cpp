#include <gtest/gtest.h>

#include "engine/graphics/InstancedMeshRenderer.h"

namespace engine {
namespace {

// Resizing keeps the copies that stay, and every copy it brings (back) starts hidden, across
// the 64-copy words the shown flags are kept in.
TEST(InstancedMeshRenderer, CopiesBroughtByAResizeStartHidden) {
    InstancedMeshRenderer copies("border");
    copies.Resize(130);
    for (uint32_t c : {0u, 63u, 64u, 100u, 129u}) copies.SetShown(c, true);
    copies.SetColor(63, Color::red());
    copies.Resize(70);
    EXPECT_TRUE(copies.shown(0));
    EXPECT_TRUE(copies.shown(63));
    EXPECT_TRUE(copies.shown(64));
    EXPECT_EQ(copies.color(63), Color::red());
    copies.Resize(130);
    EXPECT_FALSE(copies.shown(100));
    EXPECT_FALSE(copies.shown(129));
    EXPECT_EQ(copies.shownWords().size(), 3u);
    EXPECT_EQ(copies.shownWords()[2], 0u);
    copies.SetShown(63, false);
    EXPECT_FALSE(copies.shown(63));
    EXPECT_TRUE(copies.shown(64));
}

}  // namespace
}  // namespace engine
