#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/StringTable.h"
#include "engine/GameObject.h"
#include "engine/graphics/WorldLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "scene/TestWorld.h"
#include "services/AdStandInPanel.h"
#include "services/StandInJSBridge.h"
#include "ui/InfoBarController.h"
#include "ui/ResultPanelController.h"
#include "ui/UIController.h"

// Whatever the player has on the screen speaks one language: every text they can read is an
// entry of the table of the language shown (or a number, or a name such as a state's), in
// every panel, and a switch in the settings changes all of them at once and for good.
namespace game {
void PrintTo(Language language, std::ostream* os) {
    *os << ToString(language);
}
}  // namespace game

namespace {
using game::Language;
using scene_test::TestWorld;

std::string WithoutMarkup(const std::string& text) {
    static const std::regex tag("<[^>]*>");
    return std::regex_replace(text, tag, "");
}

std::string Escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// One piece of a shown text: an entry of the table (its slots filled with numbers), a
// number, or a name.
class Speech {
public:
    Speech(const game::StringTable& table, Language language, const std::set<std::string>& names) {
        static const std::regex slot(R"(\\\{[0-9]+\\\})");
        // A slot holds a number or a name ("LEVEL {0} · {1}": the level and the state).
        std::string named;
        for (const std::string& name : names) named += "|" + Escaped(name);
        const std::string filled = "(?:[-0-9.,]+" + named + ")";
        std::string pieces = R"([-+0-9.,%$/ ]+)";
        for (const auto& [key, text] : table.TableOf(language))
            pieces += "|" + std::regex_replace(Escaped(WithoutMarkup(text)), slot, filled);
        pieces += named;
        // A label may join two pieces: "LVL. " and a number, "ver." and the version.
        said_ = std::regex("(?:" + pieces + ")(?:" + pieces + ")?");
    }
    bool Says(const std::string& text) const { return std::regex_match(WithoutMarkup(text), said_); }

private:
    std::regex said_;
};

void Walk(const engine::GameObject& object, std::vector<std::string>& out) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components())
        if (auto* text = dynamic_cast<const engine::Text*>(c.get());
            text && text->isActiveAndEnabled() && text->color.a > 0.01f && !text->visibleText().empty())
            out.push_back(text->text());
    for (const engine::Transform* child : object.transform().children()) Walk(child->gameObject(), out);
}

// Every text in view: the canvases' and the labels over the board's figures.
std::vector<std::string> Shown(TestWorld& t) {
    std::vector<std::string> shown;
    for (const engine::Canvas* canvas : t.world().drawables().canvases.InCreationOrder())
        if (canvas->isActiveAndEnabled()) Walk(canvas->gameObject(), shown);
    for (const engine::WorldLabel* label : t.world().drawables().labels.InCreationOrder())
        if (label->gameObject().activeInHierarchy() && !label->text.empty()) shown.push_back(label->text);
    return shown;
}

// The states' names in the language shown: a Chinese screen names Utah in Chinese too.
std::set<std::string> ProperNames(TestWorld& t, Language language) {
    std::set<std::string> names;
    for (const auto& [key, text] : t.game->content().strings.TableOf(language)) {
        if (!key.starts_with("state.")) continue;
        names.insert(text);
        // The HUD and the ending write the name in capitals.
        std::string upper = text;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        names.insert(upper);
    }
    return names;
}

// Checks the screen; the number of texts it read.
size_t ExpectSpoken(TestWorld& t, Language language, const std::string& moment) {
    const Speech speech(t.game->content().strings, language, ProperNames(t, language));
    const std::vector<std::string> shown = Shown(t);
    for (const std::string& text : shown)
        EXPECT_TRUE(speech.Says(text))
            << moment << " in " << ToString(language) << ": \"" << text << "\" is not in the table";
    return shown.size();
}

scene_test::Device Speaking(Language language) {
    return {nullptr, language == Language::Chinese ? "zh_CN.UTF-8" : "en_US.UTF-8"};
}

class EveryPanel : public ::testing::TestWithParam<Language> {};

TEST_P(EveryPanel, SpeaksOnlyTheLanguageShown) {
    const Language language = GetParam();
    TestWorld t(2, true, 360, 780, 1, Speaking(language));
    ASSERT_TRUE(t.game);
    ASSERT_EQ(t.game->content().strings.CurrentLanguage(), language);
    size_t read = 0;
    // Lets the screen settle for `seconds`, then reads it.
    auto look = [&](double seconds, const std::string& moment) {
        t.advance(seconds);
        read += ExpectSpoken(t, language, moment);
    };
    auto show = [](game::UIPanelType panel) { game::UIController::ShowUIPanelAloneAction.Raise(panel); };
    look(1, "promo");
    look(3, "main panel");
    show(game::UIPanelType::Store);
    look(1, "store");
    show(game::UIPanelType::PU_RateUs);
    look(1, "rate-us popup");
    show(game::UIPanelType::Main);
    t.advance(1);
    ASSERT_TRUE(t.Tap(t.scene().infoBar->settingsButton));
    look(1, "settings");
    ASSERT_TRUE(t.Tap(t.scene().infoBar->closeSettingsButton));
    t.advance(1);

    ASSERT_TRUE(t.PlayFromMenu());
    look(8, "level");
    for (game::LevelResult result : {game::LevelResult::Lose, game::LevelResult::Win}) {
        const std::string name = result == game::LevelResult::Win ? "result, won" : "result, lost";
        game::GameManager::LevelFinishAction.Raise(result);
        look(2, name + ", under the interstitial");
        t.game->sdk().DismissInterstitial();
        look(1, name);
        if (result == game::LevelResult::Win) break;
        ASSERT_TRUE(t.Tap(t.scene().resultPanel->backButton));
        t.advance(1);
        ASSERT_TRUE(t.game->sdk().videoShowing());
        look(0, "rewarded video");
        t.game->sdk().Skip();
        t.advance(1);
    }
    EXPECT_GT(read, 40u) << "the walk must reach the panels' texts";
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryPanel, ::testing::Values(Language::English, Language::Chinese),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST(LanguageSwitch, ChangesEveryTextAtOnceAndHoldsAfterARelaunch) {
    TestWorld t(2, true, 360, 780, 1, Speaking(Language::English));
    // A level played first leaves its board figures in the pool, labelled in English.
    ASSERT_TRUE(t.PlayFromMenu());
    t.advance(8);
    ExpectSpoken(t, Language::English, "level before the switch");
    game::GameManager::LevelFinishAction.Raise(game::LevelResult::Win);
    t.advance(2);
    t.game->sdk().DismissInterstitial();
    t.advance(1);
    ASSERT_TRUE(t.Tap(t.scene().resultPanel->backButton));
    t.advance(2);
    ASSERT_TRUE(t.Tap(t.scene().infoBar->settingsButton));
    t.advance(1);
    ExpectSpoken(t, Language::English, "settings before the switch");
    t.game->playerStorage().SavePlayer();
    t.game->stateStorage().Save();
    const std::string player = t.store.GetString("_playerSave_SW");
    const std::string campaign = t.store.GetString("_countrySave");
    ASSERT_FALSE(player.empty());
    ASSERT_FALSE(campaign.empty());

    const Speech chinese(t.game->content().strings, Language::Chinese, ProperNames(t, Language::Chinese));
    ASSERT_FALSE(chinese.Says("SETTINGS"));
    ASSERT_TRUE(chinese.Says("你控制了 <color=yellow>26%</color> 的领土！"));
    ASSERT_TRUE(t.Tap(t.scene().infoBar->chineseButton));
    // Within the tap's frames, before any tween or routine could have rewritten anything.
    ExpectSpoken(t, Language::Chinese, "settings just after the switch");
    EXPECT_EQ(t.scene().infoBar->chineseButton->targetGraphic->color, game::InfoBarController::kLanguageOn);
    EXPECT_EQ(t.scene().infoBar->englishButton->targetGraphic->color, game::InfoBarController::kLanguageOff);
    ASSERT_TRUE(t.Tap(t.scene().infoBar->saveButton));
    t.advance(1);
    ExpectSpoken(t, Language::Chinese, "main panel after the switch");
    ASSERT_TRUE(t.Tap(t.scene().mainPanel->eventTriggerPlay));
    t.advance(14);
    ExpectSpoken(t, Language::Chinese, "the next level, its figures from the pool");

    // The choice sits under a key of its own; the records read as they did.
    EXPECT_EQ(t.store.GetString("_language"), "zh");
    t.game->playerStorage().SavePlayer();
    t.game->stateStorage().Save();
    EXPECT_EQ(t.store.GetString("_playerSave_SW"), player);
    EXPECT_EQ(t.store.GetString("_countrySave"), campaign);

    // The next start, on a system that still says English, speaks Chinese from its first frame.
    TestWorld next(2, true, 360, 780, 1, {&t.store, "en_US.UTF-8"});
    next.advance(1);
    EXPECT_EQ(next.game->content().strings.CurrentLanguage(), Language::Chinese);
    ExpectSpoken(next, Language::Chinese, "promo after a relaunch");
    next.advance(3);
    ExpectSpoken(next, Language::Chinese, "main panel after a relaunch");
}

}  // namespace
