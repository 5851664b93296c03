/*
 * Plays levels and a store purchase through the headless game, then compares the player's coins,
 * what the screen shows and what the key-value store holds. Two tests copy the saved keys soon
 * after the deciding event, let that world go and start a second one from the copy, so progress
 * that relied on a later save or an orderly exit would be missing there. The inner braces matter:
 * building a TestWorld clears the channels shared by the whole process, and destroying one unsets
 * the vibrator, so the first world has to be gone before the second exists.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../core/ChannelProbe.h"
#include "bases/BaseController.h"
#include "board/PedestalController.h"
#include "board/UnitPedestal.h"
#include "core/GameStorage.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "progression/Player.h"
#include "progression/WardrobeStorage.h"
#include "scene/TestWorld.h"
#include "services/StandInJSBridge.h"
#include "ui/InfoBarController.h"
#include "ui/MainPanelController.h"
#include "ui/ResultPanelController.h"
#include "ui/StorePanelController.h"
#include "ui/StoreTile.h"
#include "units/UnitController.h"
#include "units/UnitSkinController.h"
#include "units/UnitsController.h"

namespace {
using game::SoundType;
using testing_support::ChannelProbe;

using Stored = std::map<std::string, std::string>;

// What a kill at this moment leaves behind: the store as it stands, with no save at exit.
Stored KillNow(scene_test::TestWorld& t) {
    // A key the game has not written stays out of the copy, so the next start finds it missing
    // rather than stored as empty text.
    Stored stored;
    for (const char* key : {"_playerSave_SW", "_countrySave", "_wardrobeSave"})
        if (t.store.HasKey(key)) stored[key] = t.store.GetString(key);
    return stored;
}

// Read from the loaded content, so the tests hold for whatever reward the content sets.
int Reward(scene_test::TestWorld& t) {
    return t.game->content().gameStorage.GameBaseParameters().CoinReward();
}

TEST(ScenePayback, AWinPaysTheRewardOnceAndItOutlivesAKillRightAfterIt) {
    Stored afterKill;
    int reward = 0;
    {
        scene_test::TestWorld first(1, true);
        reward = Reward(first);
        // With a reward of 0 the balance checks below would pass even if nothing had been paid.
        ASSERT_GT(reward, 0);
        ASSERT_TRUE(first.PlayFromMenu());
        // One blow ends the level, and the game gets a single frame after it to pay and save
        // before the copy is taken.
        first.registry().EnemyBase()->GetDamage(100000);
        first.frame();
        afterKill = KillNow(first);
        EXPECT_EQ(first.game->playerStorage().ConcretePlayer().PlayerCoins(), reward);

        // The panel shows what the win paid; leaving it sends the coins to the bar's count,
        // which counts up from what the player saw before the level, a coin sound a landing.
        first.advance(1.6);
        first.game->sdk().DismissInterstitial();
        first.frame();
        game::ResultPanelController* result = first.scene().resultPanel;
        ASSERT_TRUE(result->coinReward->activeInHierarchy());
        EXPECT_EQ(result->coinRewardText->text(), "+" + std::to_string(reward));
        // Created only now, so sounds raised during the level and by the win are not counted.
        ChannelProbe<SoundType> sounds(game::SoundManager::PlaySomeSoundOnce);
        ASSERT_TRUE(first.Tap(result->backButton));
        game::InfoBarController* bar = first.scene().infoBar;
        // The player already owns the reward here; the bar lags behind on purpose and still shows
        // the count from before the level.
        EXPECT_EQ(bar->currencySoft->text(), "$0");
        first.advance(0.8);
        // At 0.8 s the count is strictly between nothing and the reward; by 2.3 s it has to be
        // complete.
        EXPECT_GT(bar->ShownCoins(), 0);
        EXPECT_LT(bar->ShownCoins(), reward);
        first.advance(1.5);
        EXPECT_EQ(bar->currencySoft->text(), "$" + std::to_string(reward));
        int coinSounds = 0;
        for (const auto& [type] : sounds.raises()) coinSounds += type == SoundType::PickUpCoin;
        EXPECT_GE(coinSounds, 3);
        EXPECT_EQ(first.game->playerStorage().ConcretePlayer().PlayerCoins(), reward)
            << "the flight pays nothing";
    }

    // Started again from what the kill left: the win and its coins are there, once.
    scene_test::TestWorld second(2, true);
    // Written before the world's first frame, because the start-up run by advance(5) is what reads
    // the records.
    for (const auto& [key, value] : afterKill) second.store.SetString(key, value);
    second.advance(5);
    // Exactly one reward: a restart that paid the saved win again would show twice as much.
    EXPECT_EQ(second.game->playerStorage().ConcretePlayer().PlayerCoins(), reward);
    EXPECT_EQ(second.game->playerStorage().ConcretePlayer().PlayerCurrentMission(), 2);
    EXPECT_EQ(second.scene().infoBar->currencySoft->text(), "$" + std::to_string(reward));
}

TEST(ScenePayback, ALossPaysNothingAndShowsNoReward) {
    scene_test::TestWorld t(1, true);
    ASSERT_TRUE(t.PlayFromMenu());
    // The same blow as in the win, dealt to the player's own base.
    t.registry().UnionBase()->GetDamage(100000);
    // The win test waits equally long before it looks for the reward, so a missing one here is not
    // merely late.
    t.advance(1.6);
    EXPECT_EQ(t.game->playerStorage().ConcretePlayer().PlayerCoins(), 0);
    EXPECT_FALSE(t.scene().resultPanel->coinReward->activeInHierarchy());
}

// Finds a tile by its outfit id, so the order of the tiles in the store does not matter; null when
// no tile carries the id.
game::StoreTile* TileOf(scene_test::TestWorld& t, const std::string& id) {
    for (game::StoreTile* tile : t.scene().storePanel->tiles)
        if (tile->outfitId == id) return tile;
    return nullptr;
}

TEST(ScenePayback, APurchaseTakesThePriceOnceSavesAtOnceAndDressesTheNextFigures) {
    Stored afterKill;
    {
        scene_test::TestWorld t(1, true);
        t.advance(4);
        game::Player& player = t.game->playerStorage().ConcretePlayer();
        // Enough for either outfit but not for both: the trooper costs 110, which leaves 90, and
        // the ranger costs more than that.
        player.ChangeCoins(200);
        ASSERT_TRUE(t.Tap(t.scene().mainPanel->buttonStore));
        t.advance(1);
        game::StoreTile* trooper = TileOf(t, "trooper");
        game::StoreTile* ranger = TileOf(t, "ranger");
        ASSERT_TRUE(trooper && ranger);
        EXPECT_EQ(TileOf(t, "volunteers")->Shown(), game::StoreTile::State::Wearing);
        EXPECT_EQ(trooper->Shown(), game::StoreTile::State::ForSale);
        EXPECT_EQ(ranger->Shown(), game::StoreTile::State::ForSale);

        ASSERT_TRUE(t.Tap(trooper->button));
        EXPECT_EQ(player.PlayerCoins(), 200 - trooper->price);
        EXPECT_EQ(trooper->Shown(), game::StoreTile::State::Wearing);
        EXPECT_EQ(ranger->Shown(), game::StoreTile::State::TooDear) << "90 coins left";
        EXPECT_EQ(t.scene().infoBar->currencySoft->text(), "$" + std::to_string(200 - trooper->price));
        // Taken before any other tap and before the store is left, so only a save made by the
        // purchase itself can be in it.
        afterKill = KillNow(t);
        // Pressed again, or a tile the coins do not reach: nothing is taken.
        ASSERT_TRUE(t.Tap(trooper->button));
        // Tap returns true only when the press reached the button, so the unchanged balance comes
        // from a refusal and not from a missed press.
        ASSERT_TRUE(t.Tap(ranger->button));
        EXPECT_EQ(player.PlayerCoins(), 200 - trooper->price);
        EXPECT_FALSE(t.game->wardrobe().Owns("ranger"));

        // The player's figures wear it from the next one on, on the board and on the map.
        ASSERT_TRUE(t.Tap(t.scene().storePanel->buttonBack));
        t.advance(1);
        ASSERT_TRUE(t.Tap(t.scene().mainPanel->eventTriggerPlay));
        t.advance(12);
        const game::UnitSet::Outfit trooperOutfit{"helmet_kepi", "shield_round", "sword_bayonet"};
        // Points without a figure are skipped, so the count is needed to show that the loop
        // compared anything at all.
        int figures = 0;
        for (const auto& [point, figure] : t.scene().board->PointsAvailable()) {
            if (!figure || !figure->unitSkinController) continue;
            ++figures;
            EXPECT_EQ(figure->unitSkinController->outfit(), trooperOutfit);
        }
        EXPECT_GT(figures, 0);
        game::UnitsController::SpawnUnitAction.Raise(1, &t.registry().UnionBase()->transform(),
                                                     game::UnitType::Easy, game::GroupingType::Union);
        // The registry's list also holds units not in use, hence the IsBusy test. One dressed unit
        // is enough here; the others are not required to match.
        int dressed = 0;
        for (game::UnitController* unit : *t.registry().UnitControllers())
            if (unit->IsBusy() && unit->GroupingType() == game::GroupingType::Union)
                dressed += unit->unitSkinController->outfit() == trooperOutfit;
        EXPECT_GT(dressed, 0);
    }

    // What a kill right after the purchase leaves: the coins taken and the outfit given, both.
    scene_test::TestWorld second(2, true);
    for (const auto& [key, value] : afterKill) second.store.SetString(key, value);
    second.advance(5);
    // 200 - 110 = 90, so the save made by the purchase also carries the coins added just before
    // it.
    EXPECT_EQ(second.game->playerStorage().ConcretePlayer().PlayerCoins(), 90);
    EXPECT_TRUE(second.game->wardrobe().Owns("trooper"));
    EXPECT_EQ(second.game->wardrobe().Wearing(), "trooper");
}

}  // namespace
