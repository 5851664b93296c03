/*
 * Checks the main menu panel: the stacked rows that show each faction's share of the states, the
 * slide-in, and what the play area and store button set off. Shares are worked out when the panel
 * is shown, so tests first fill the country and then raise Main. For play, listeners on the static
 * actions write each request into one log, so the order across cameras, background, map and level
 * can be compared as a whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "MenuPanelsWorld.h"
#include "core/GameManager.h"
#include "effects/SoundManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "level/BackgroundController.h"
#include "level/CameraController.h"
#include "level/StateGenerator.h"
#include "progression/PlayerMapController.h"
#include "ui/Contrast.h"
#include "ui/GroupingSliderObject.h"
#include "ui/MainPanelController.h"

namespace {
using engine::Color;
using engine::Vector3;
using game::GroupingType;
using game::MainPanelController;
using game::UIPanelType;

// Gives a vector as whole numbers for the log. Halves are rounded away from zero before printing,
// so 2.5 becomes 3, where the print format alone would usually give 2.
std::string Round(Vector3 v) {
    char text[64];
    // Adding zero turns a rounded negative zero into a plain 0.
    auto r = [](float f) { return std::round(f) + 0.0f; };
    std::snprintf(text, sizeof text, "(%.0f,%.0f,%.0f)", r(v.x), r(v.y), r(v.z));
    return text;
}

class UiMainPanel : public ui_test::MenuPanelsWorld {
public:
    void SetUp() override {
        Load([&](game::UIBuilder& ui, engine::Transform* canvasTransform) {
            MainPanelController::Assets assets{&playerStorage, &groupings, &stateStorage, &registry};
            panel = MainPanelController::Build(ui, canvasTransform, assets);
        });
    }
    // A campaign of `counts[i]` states for faction i.
    void Campaign(std::initializer_list<int> counts) {
        // Faction numbers follow the position in the list: {4, 8, 3, 0} makes 15 states, the first
        // four of them faction 0's. State types start over after the last one, so a campaign of
        // 100 states can repeat them.
        std::vector<game::State> states;
        int faction = 0;
        for (int count : counts) {
            for (int i = 0; i < count; ++i)
                states.emplace_back(static_cast<game::StateType>(states.size() % game::kStateTypeCount),
                                    static_cast<GroupingType>(faction));
            ++faction;
        }
        // Replaces the country inside the storage the panel already points to, so the next showing
        // reads the new one.
        stateStorage.Country() = game::Country(std::move(states));
    }
    bool Shown() const { return panel->panelContainer->gameObject().activeInHierarchy(); }

    MainPanelController* panel = nullptr;
};

TEST_F(UiMainPanel, FirstFrameMakesOneEmptyRowPerFaction) {
    // A stop here keeps the later tests' pairing of row i with faction i from being taken for
    // granted.
    ASSERT_EQ(panel->groupingSliderObjects.size(), groupings.grouping.size());
    for (const game::GroupingSliderObject* row : panel->groupingSliderObjects) {
        EXPECT_EQ(row->transform().parent(), panel->sliderParent);
        EXPECT_FLOAT_EQ(row->Slider()->value(), 0);
        EXPECT_EQ(row->GroupIcon()->color, Color::clear());
        EXPECT_EQ(row->TextProgress()->text(), "");
    }
    EXPECT_EQ(panel->controlText->visibleText(), "You control 0% of the territory!");
}

TEST_F(UiMainPanel, RowsStackTheSharesFromTheLastFaction) {
    // What one row must show. The fill and the icon are checked apart because a small share gets
    // the first without the second.
    struct Row {
        bool filled, icon;
        const char* text;
        // The slider's value, which is the row's own share plus the shares of all rows after it.
        float bar;
    };
    struct Case {
        const char* what;
        std::initializer_list<int> counts;
        std::vector<Row> rows;
        // The percentage in the control sentence, which is faction 0's share.
        int line;
    };
    // In the first case 4, 8 and 3 of 15 states are 26.67, 53.33 and 20 percent, cut to 26, 53 and
    // 20. The bars add up from the end without cutting: 0, then 20, 73.33 and 100. In the last
    // case the two empty factions still get bars at 100, since the third one's share lies beneath
    // theirs.
    const Case cases[] = {
        {"15 states, 4 held: just under 27 % reads 26 %",
         {4, 8, 3, 0},
         {{true, true, "26%", 100},
          {true, true, "53%", 73.3333f},
          {true, true, "20%", 20},
          {false, false, "", 0}},
         26},
        {"exactly 1 %: coloured fill, no icon",
         {1, 99, 0, 0},
         {{true, false, "1%", 100}, {true, true, "99%", 99}, {false, false, "", 0}, {false, false, "", 0}},
         1},
        {"a faction without states adds nothing",
         {0, 0, 15, 0},
         {{false, false, "", 100}, {false, false, "", 100}, {true, true, "100%", 100}, {false, false, "", 0}},
         0},
    };
    for (const Case& c : cases) {
        Campaign(c.counts);
        // Showing the panel is what recalculates the rows; changing the country alone is not
        // announced to it.
        game::UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const game::GroupingSliderObject& row = *panel->groupingSliderObjects[i];
            const game::Grouping& faction = groupings.grouping[i];
            const Row& want = c.rows[i];
            EXPECT_EQ(row.FillImage()->color, want.filled ? faction.color : Color::clear())
                << c.what << " row " << i;
            // The icon stands on the faction's own fill: drawn in ink that reads on it.
            EXPECT_EQ(row.GroupIcon()->color,
                      want.icon ? game::Contrast::InkFor(faction.color) : Color::clear())
                << c.what << " row " << i;
            if (want.icon) {
                // Checks the ink by its measured contrast as well, so the test does not lean on
                // InkFor alone.
                EXPECT_GE(game::Contrast::Ratio(row.GroupIcon()->color, faction.color), 3.0f)
                    << c.what << " row " << i;
            }
            if (want.icon) {
                EXPECT_EQ(row.GroupIcon()->sprite, faction.sprite);
            }
            EXPECT_EQ(row.TextProgress()->text(), want.text) << c.what << " row " << i;
            // Compared with a tolerance, because 11 of 15 has no exact decimal form.
            EXPECT_NEAR(row.Slider()->value(), want.bar, 1e-3) << c.what << " row " << i;
        }
        EXPECT_EQ(panel->controlText->visibleText(),
                  "You control " + std::to_string(c.line) + "% of the territory!")
            << c.what;
    }
}

TEST_F(UiMainPanel, ShowSlidesTheRowsDownFromAbove) {
    game::UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
    EXPECT_TRUE(Shown());
    // The rows are placed 550 units up at once and reach 0 after half a second, so at the first
    // check they must still be above it.
    EXPECT_FLOAT_EQ(panel->containerProgress->anchoredPosition.y, 550);
    Advance(0.25);
    EXPECT_GT(panel->containerProgress->anchoredPosition.y, 0);
    Advance(0.25);
    EXPECT_NEAR(panel->containerProgress->anchoredPosition.y, 0, 1e-3);
}

TEST_F(UiMainPanel, PlayHidesEveryPanelAndRunsTheLevelInOrder) {
    ui_test::EventLog log;
    // Kept by the listeners below so the test can play the end of the resize and of the
    // brightening itself. Nothing else in this world would call them.
    std::function<void()> sized, brightened;
    log.Listen(game::UIController::ShowUIPanelAloneAction,
               [](UIPanelType t) { return "panel " + std::string(ToString(t)); });
    log.Listen(game::BackgroundController::DarkenAction, [&](bool dark, std::function<void()> done) {
        if (!dark) brightened = done;
        // The suffix records whether a callback came along: darkening is sent without one,
        // brightening with one.
        return std::string(dark ? "darken" : "brighten") + (done ? " then" : "");
    });
    log.Listen(game::CameraController::SetTweenCameraPositionAction,
               [](Vector3 at, Vector3 euler, std::function<void()> done) {
                   return "camera " + Round(at) + " " + Round(euler) + (done ? " then" : "");
               });
    log.Listen(game::CameraController::SetOrthographicSizeAction,
               [&](float size, std::function<void()> done) {
                   sized = done;
                   // The cast drops any fraction, so the log proves the whole part of the size
                   // only.
                   return "size " + std::to_string(static_cast<int>(size));
               });
    log.Listen(game::PlayerMapController::ShowPlayerMapAction,
               [](bool show) { return std::string("map ") + (show ? "on" : "off"); });
    log.Listen(game::StateGenerator::CreateStateAction,
               [](game::StateType s) { return "state " + std::string(ToString(s)); });
    log.Listen(game::GameManager::LevelStartAction, [] { return std::string("level start"); });

    engine::GameObject* view = world->CreateObject("View");
    // The camera request combines two sources: its angles come from this view point and its
    // position from the map point set below.
    view->transform().SetEulerAngles({90, 0, 0});
    registry.SetCameraViewStatePoint(&view->transform());
    registry.SetCurrencyStatePlayerMap({4, 60, -2});
    player().SetCurrecyStateType(game::StateType::TX);
    game::UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
    // Showing the menu raised actions of its own, which must not count towards the play sequence.
    log.entries.clear();

    // Pressing down is enough to start; the finger is lifted only after the level has begun.
    Press(CentreOf(panel->eventTriggerPlay));
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(sized);
    // Stands in for the camera reporting that its resize is done, without which the sequence would
    // not go on.
    sized();
    ASSERT_TRUE(brightened);
    brightened();
    const std::vector<std::string> expected{"panel None", "darken",        "camera (4,60,-2) (90,0,0)",
                                            "size 35",    "brighten then", "map off",
                                            "state TX",   "level start"};
    EXPECT_EQ(log.entries, expected);

    // The play area went with the panel: a second press reaches nothing.
    Release(CentreOf(panel->eventTriggerPlay));
    // Releasing must not leave an entry behind in the log that the second press is checked
    // against.
    log.entries.clear();
    Press(CentreOf(panel->eventTriggerPlay));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(UiMainPanel, StoreButtonClicksAndAsksForTheStore) {
    ui_test::EventLog log;
    log.Listen(game::SoundManager::PlaySomeSoundOnce,
               [](game::SoundType s) { return "sound " + std::string(ToString(s)); });
    log.Listen(game::UIController::ShowUIPanelAloneAction,
               [](UIPanelType t) { return "panel " + std::string(ToString(t)); });
    game::UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
    log.entries.clear();
    Click(panel->buttonStore);
    // The click sound is asked for before the panel changes.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"sound ButtonClick", "panel Store"}));
    EXPECT_FALSE(Shown());
}

}  // namespace
