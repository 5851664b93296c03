/*
 * Presses the privacy link before and after an opener is installed, and checks which addresses
 * reach that opener and in what order.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/UrlOpener.h"
#include "services/PrivacyPolicyLink.h"

namespace {
using game::PrivacyPolicyLink;

class PrivacyPolicyLinkTest : public ::testing::Test {
protected:
    PrivacyPolicyLinkTest() : link(world.CreateObject("Privacy")->AddComponent<PrivacyPolicyLink>()) {}
    // Opener and address are set through static calls and so outlast this fixture. Without the
    // reset a later test could meet a pointer to the destroyed opener.
    ~PrivacyPolicyLinkTest() override {
        PrivacyPolicyLink::Init(nullptr);
        PrivacyPolicyLink::SetAddress("");
    }
    engine::World world{1};
    PrivacyPolicyLink* link;
    engine::RecordingUrlOpener opener;
};

// Four presses leave three records, because the first comes before Init.
TEST_F(PrivacyPolicyLinkTest, OpensTheBuildsAddressThroughTheInstalledOpener) {
    link->OnToUrl();  // no opener yet: nothing to do, nothing breaks
    PrivacyPolicyLink::Init(&opener);
    link->OnToUrl();
    PrivacyPolicyLink::SetAddress("https://other.example/p");
    link->OnToUrl();
    PrivacyPolicyLink::SetAddress("");
    link->OnToUrl();
    EXPECT_EQ(opener.urls(),
              (std::vector<std::string>{"https://hexwest.example/privacy", "https://other.example/p",
                                        "https://hexwest.example/privacy"}));
}

}  // namespace
