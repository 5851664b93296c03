/*
 * Runs SdkUIManager for one frame in a small scene, with a fake Java bridge behind the static Sdk
 * calls. The fixture installs the bridge first, then builds a world whose manager gets its
 * controls during the load. The tests read which controls stayed visible and count the bridge's
 * recorded calls to see what the manager and its buttons asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/Kelmo/FakeJavaBridge.h"
#include "services/Kelmo/Sdk.h"
#include "services/SdkUIManager.h"

namespace {
using game::SdkUIManager;

class SdkUIManagerTest : public ::testing::Test {
protected:
    SdkUIManagerTest() { Kelmo::Sdk::Init(&bridge); }
    // The body runs before the members are destroyed, so Sdk has let go of the bridge by the time
    // the world and the bridge go away.
    ~SdkUIManagerTest() override { Kelmo::Sdk::Init(nullptr); }

    // The menu's three controls; the more-games one is a bare picture without a button.
    void Build() {
        // This assignment destroys the world of the previous case, so every object pointer has to
        // be taken again in the callback below.
        world = std::make_unique<engine::World>(1);
        world->LoadScene([&](engine::World& w) {
            contact = w.CreateObject("Kefu")->AddComponent<engine::Text>();
            more = w.CreateObject("MoreGame");
            privacy = w.CreateObject("Privacy");
            privacyButton = privacy->AddComponent<engine::Button>();
            manager = w.CreateObject("SdkUI")->AddComponent<SdkUIManager>();
            // The fields are filled while the scene is still loading, before the step below gives
            // the manager its first frame.
            manager->kefuTxt = contact;
            manager->moreGame = more;
            manager->privacyBtn = privacy;
        });
        world->Step(1.0f / 60);
    }
    size_t Calls(const std::string& method) const {
        const auto methods = bridge.methods();
        return static_cast<size_t>(std::count(methods.begin(), methods.end(), method));
    }

    kelmo_test::FakeJavaBridge bridge;
    std::unique_ptr<engine::World> world;
    engine::Text* contact = nullptr;
    engine::GameObject* more = nullptr;
    engine::GameObject* privacy = nullptr;
    engine::Button* privacyButton = nullptr;
    SdkUIManager* manager = nullptr;
};

TEST_F(SdkUIManagerTest, OnlyOppoShowsTheContactAndMoreGamesThePrivacyButtonWorksEverywhere) {
    // The desktop row answers channel 2, the same as OPPO, so its hidden controls can come only
    // from the platform check.
    const struct {
        const char* name;
        bool android;
        int channel;
        bool shown;
    } cases[] = {
        {"desktop", false, 2, false}, {"NO", true, 0, false},  {"MI", true, 1, false},
        {"VIVO", true, 3, false},     {"OPPO", true, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bridge is shared by all cases. Uncleared, the two getChannel calls of each Android
        // case would add up, and OPPO would count 8 instead of 2.
        bridge.calls.clear();
        bridge.android = c.android;
        bridge.answers["getChannel"] = c.channel;
        bridge.answers["getServiceEmail"] = std::string("help@hexwest.example");
        Build();
        // The address is filled in on every Android channel, even where the contact itself stays
        // hidden.
        EXPECT_EQ(contact->text(), c.android ? "help@hexwest.example" : "");
        EXPECT_EQ(contact->gameObject().activeSelf(), c.shown);
        EXPECT_EQ(more->activeSelf(), c.shown);
        // Asked once for the contact and once for the more-games button.
        EXPECT_EQ(Calls("getChannel"), c.android ? 2u : 0u);

        // The bare picture got a button, so the listener had somewhere to go.
        engine::Button* moreButton = more->GetComponent<engine::Button>();
        ASSERT_NE(moreButton, nullptr);
        EXPECT_EQ(moreButton->onClick.listenerCount(), 1u);
        // A control that already has a button keeps it; a second one would leave the listener on a
        // button this test does not hold.
        EXPECT_EQ(privacy->GetComponent<engine::Button>(), privacyButton);
        // Invoked directly instead of by a click, so the listeners are checked on the channels
        // that hide the button too.
        moreButton->onClick.Invoke();
        privacyButton->onClick.Invoke();
        EXPECT_EQ(Calls("jumpLeisureSubject"), c.android ? 1u : 0u);
        EXPECT_EQ(Calls("showPrivacy"), c.android ? 1u : 0u);
    }
}

// All three control fields stay unset here. The step has to get through without them, and the
// manager must not ask for the channel on behalf of controls it does not have.
TEST_F(SdkUIManagerTest, ControlsLeftEmptyAreSkipped) {
    bridge.answers["getChannel"] = 2;
    world = std::make_unique<engine::World>(1);
    world->LoadScene(
        [&](engine::World& w) { manager = w.CreateObject("SdkUI")->AddComponent<SdkUIManager>(); });
    world->Step(1.0f / 60);
    EXPECT_EQ(Calls("getChannel"), 0u);
}

}  // namespace
