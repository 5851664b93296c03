/*
 * Pins down the wiring between the game's controllers, which talk through static channels. The
 * first test needs no scene: it fixes the payload types at compile time and the registered name at
 * run time. The second builds a world, collects the enabled components of each kind and asks the
 * channel whether each one's handler is subscribed. It does so in two stages, since some
 * components are enabled only once a level is being played, so a check belongs after the stage
 * that brings its component in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "TestWorld.h"
#include "bases/BaseController.h"
#include "bases/BulletsController.h"
#include "board/PedestalController.h"
#include "core/GameManager.h"
#include "effects/ParticleController.h"
#include "effects/SoundManager.h"
#include "engine/Channel.h"
#include "hexmap/HexGrid.h"
#include "level/BackgroundController.h"
#include "level/BlockStateController.h"
#include "level/CameraController.h"
#include "level/PaintGenerator.h"
#include "level/StateGenerator.h"
#include "progression/Player.h"
#include "progression/PlayerMapController.h"
#include "ui/GamePanelController.h"
#include "ui/InfoBarController.h"
#include "ui/PromoPanelController.h"
#include "ui/ResultPanelController.h"
#include "ui/UIController.h"
#include "units/UnitsController.h"

namespace {
using namespace game;
using engine::Color;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Callback = std::function<void()>;

// Each channel of the game's table: on its owning class, with its payload, under its
// "Owner.Name" (which the simulator's event stream prints).
#define CHANNEL(Owner, Name, ...)                                                                         \
    static_assert(std::is_same_v<decltype(Owner::Name), engine::Channel<__VA_ARGS__>>, #Owner "." #Name); \
    EXPECT_EQ(engine::ChannelBase::Find(#Owner "." #Name), &Owner::Name) << #Owner "." #Name

// A wrong payload or a renamed member stops the build, while a wrong registered name fails when
// the test runs. The name is made from the identifiers as written here, so their unusual spellings
// are part of the names in the event stream, and correcting one changes that output too.
TEST(ChannelTable, EveryChannelLivesOnItsOwnerWithItsPayload) {
    CHANNEL(GameManager, GameStartAction);
    CHANNEL(GameManager, PlayerLoadedAction);
    CHANNEL(GameManager, LevelStartAction);
    CHANNEL(GameManager, LevelFinishAction, LevelResult);
    // Checked here for its type and name alone; the scene test below expects no particular
    // listener for it.
    CHANNEL(GameManager, LevelLeftAction);
    CHANNEL(StateGenerator, CreateStateAction, StateType);
    CHANNEL(StateGenerator, StateCreatedAction);
    CHANNEL(StateGenerator, ShowPedestalAction, bool);
    CHANNEL(StateGenerator, FinishMapAction, LevelResult);
    CHANNEL(CameraController, SetTargetAction, Transform*);
    // The payload types are compared in order, but two neighbours of the same type look alike.
    // Swapping the meaning of the two Vector3 values would pass here and has to be caught by the
    // tests of the camera.
    CHANNEL(CameraController, SetTweenCameraPositionAction, Vector3, Vector3, Callback);
    CHANNEL(CameraController, SetCameraPositionAction, Vector3, Vector3);
    CHANNEL(CameraController, SetOrthographicAction, bool);
    CHANNEL(CameraController, SetOrthographicSizeAction, float, Callback);
    CHANNEL(HexGrid, CreateEmptyMapAction);
    CHANNEL(HexGrid, HideStateMapAction);
    CHANNEL(HexGrid, UpdateBoardersAction);
    // Like LevelLeftAction, this one has no listener named in the scene test.
    CHANNEL(PaintGenerator, UpdatePaintValueAction);
    CHANNEL(PaintGenerator, StartReloadUnitAction, float);
    CHANNEL(PedestalController, LoadUnitsAction);
    CHANNEL(PedestalController, AutoSpawnAction);
    CHANNEL(Player, PlayerChangeCoinAction);
    CHANNEL(PlayerMapController, ShowPlayerMapAction, bool);
    CHANNEL(SoundManager, PlaySomeSoundOnce, SoundType);
    // The payload arrives as separate macro arguments and is joined again inside the template
    // brackets. The function type differs from Callback in returning a bool, and the comparison is
    // exact, so the two cannot stand in for each other.
    CHANNEL(SoundManager, PlaySomeSoundContinuous, SoundType, std::function<bool()>);
    CHANNEL(SoundManager, StopSomeSoundNow, SoundType);
    CHANNEL(SoundManager, StopAllSoundNow);
    CHANNEL(SoundManager, StopAllSoundWithoutMelodyNow);
    CHANNEL(UIController, ShowUIPanelAloneAction, UIPanelType);
    CHANNEL(UIController, ShowUIPanelAlongAction, UIPanelType);
    CHANNEL(GamePanelController, ShowReactionAction);
    CHANNEL(GamePanelController, AddUnitCountAction, GroupingType, int);
    CHANNEL(GamePanelController, EnableTutrialAction, bool, Vector3, Vector3, MoveType);
    CHANNEL(GamePanelController, ShowTutorialArrwoAction, bool);
    CHANNEL(GamePanelController, OnMovePanelAction, Vector2);
    CHANNEL(InfoBarController, ShowMoneyAnimationAction, Vector3);
    CHANNEL(InfoBarController, FillUserInfoPanelAction);
    CHANNEL(UnitsController, SpawnUnitAction, int, Transform*, UnitType, GroupingType);
    CHANNEL(UnitsController, SpawnTurrelAction, HexCell*, GroupingType);
    CHANNEL(UnitsController, FreezeAllUnitsAction, LevelResult);
    CHANNEL(UnitsController, KillAllUnitsAction);
    CHANNEL(UnitsController, KillEnemyUnitsAction, LevelResult);
    CHANNEL(UnitsController, AttackBaseAction, BaseController*, GroupingType);
    CHANNEL(BackgroundController, DarkenAction, bool, Callback);
    CHANNEL(BulletsController, ShootBulletAction, Vector3, Vector3, float, GroupingType, Callback);
    CHANNEL(ParticleController, PlayParticleAction, Vector3, ParticleType);
    CHANNEL(ParticleController, PlayParticleWitColorAction, Vector3, ParticleType, Color);
}

// Every enabled component of a kind in the scene.
template <typename T>
std::vector<T*> All(engine::World& world) {
    // The cast also accepts classes derived from T, and components that are disabled, or whose
    // object is inactive, are left out. That is why the same call can give a different list before
    // and after a level starts.
    std::vector<T*> out;
    for (const auto& o : world.objects())
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) out.push_back(t);
    // The pointers are borrowed from the world's objects and should not be kept across frames or a
    // change of level; ExpectHeard collects them anew for each check.
    return out;
}

// The handler is subscribed for every enabled component of its kind, and there is one.
template <typename T, typename... Args>
void ExpectHeard(engine::World& world, const engine::Channel<Args...>& channel, void (T::*handler)(Args...),
                 const char* what) {
    const std::vector<T*> components = All<T>(world);
    // Without this check the loop below would pass for an empty list, and a component missing from
    // the scene would look correctly wired.
    EXPECT_FALSE(components.empty()) << what << ": no such component is enabled";
    // The subscription is looked up by component and handler together, so with several components
    // of a kind one that failed to subscribe is not hidden by the others.
    for (T* c : components) EXPECT_TRUE(channel.IsSubscribed(c, handler)) << what;
}
// Uses a local variable named t, so it works only where a TestWorld of that name is in scope. The
// label is built from both names, which tells the failures of this long list apart.
#define HEARD(Channel, Handler) ExpectHeard(t.world(), Channel, &Handler, #Channel " -> " #Handler)

TEST(ChannelTable, TheHandlersOfTheSceneListenOnceItIsLoaded) {
    scene_test::TestWorld t(1, true);
    // The subscriptions are read after a frame has run, not straight after the world is built.
    t.frame();
    HEARD(GameManager::GameStartAction, PromoPanelController::ShowPromo);
    HEARD(GameManager::PlayerLoadedAction, GameManager::PlayMusic);
    HEARD(GameManager::LevelStartAction, GameManager::StartLevel);
    HEARD(GameManager::LevelStartAction, GamePanelController::OnGameStarted);
    // One channel can have several listeners, each checked on its own line: the end of a level
    // reaches the manager, the result panel and the state generator here, and the bases once a
    // level is in play.
    HEARD(GameManager::LevelFinishAction, GameManager::FinishLevel);
    HEARD(GameManager::LevelFinishAction, ResultPanelController::ShowResultPanel);
    HEARD(GameManager::LevelFinishAction, StateGenerator::FinishMap);
    HEARD(StateGenerator::CreateStateAction, StateGenerator::CreateState);
    HEARD(StateGenerator::StateCreatedAction, GamePanelController::ConfigProgressBar);
    HEARD(StateGenerator::StateCreatedAction, HexGrid::ClearEmptyCells);
    HEARD(StateGenerator::ShowPedestalAction, StateGenerator::ShowPedestal);
    // ShowBase has two overloads, so the macro could not work out the component type from its
    // address. With StateGenerator given outright, the channel's payload, LevelResult, picks the
    // right overload.
    ExpectHeard<StateGenerator>(t.world(), StateGenerator::FinishMapAction, &StateGenerator::ShowBase,
                                "FinishMapAction -> ShowBase(LevelResult)");
    HEARD(CameraController::SetTargetAction, CameraController::SetCameraTarget);
    HEARD(CameraController::SetTweenCameraPositionAction, CameraController::SetTweenCameraPosition);
    HEARD(CameraController::SetCameraPositionAction, CameraController::SetCameraPosition);
    HEARD(CameraController::SetOrthographicAction, CameraController::SetOrthographic);
    HEARD(CameraController::SetOrthographicSizeAction, CameraController::SetOrthographicSize);
    HEARD(HexGrid::CreateEmptyMapAction, HexGrid::CreateEmptyMap);
    HEARD(HexGrid::HideStateMapAction, HexGrid::HideMap);
    HEARD(HexGrid::UpdateBoardersAction, HexGrid::UpdateBoarders);
    HEARD(GamePanelController::ShowReactionAction, GamePanelController::ShowReaction);
    HEARD(GamePanelController::AddUnitCountAction, GamePanelController::AddUnitCount);
    HEARD(GamePanelController::EnableTutrialAction, GamePanelController::EnableTutrial);
    HEARD(GamePanelController::ShowTutorialArrwoAction, GamePanelController::ShowTutorialArrow);
    // The channel belongs to the panel, but the listener is the state generator: the owner of a
    // channel need not be the one that hears it.
    HEARD(GamePanelController::OnMovePanelAction, StateGenerator::MoveCameraTarget);
    // The merge board listens to this channel too, but it is not enabled yet, so its own check
    // waits for the second stage.
    HEARD(PedestalController::LoadUnitsAction, GamePanelController::ShowPaintContainer);
    HEARD(Player::PlayerChangeCoinAction, InfoBarController::SetCurrencyCounter);
    HEARD(PlayerMapController::ShowPlayerMapAction, PlayerMapController::ShowPlayerMap);
    // Same call as for FinishMapAction, but this channel carries a bool and so selects the other
    // overload of ShowBase.
    ExpectHeard<StateGenerator>(t.world(), PlayerMapController::ShowPlayerMapAction,
                                &StateGenerator::ShowBase, "ShowPlayerMapAction -> ShowBase(bool)");
    // The state generator is subscribed to this channel with two handlers, this one and ShowBase,
    // and each needs its own check because a lookup covers a single handler.
    HEARD(PlayerMapController::ShowPlayerMapAction, StateGenerator::CanceledFinishScenario);
    HEARD(SoundManager::PlaySomeSoundOnce, SoundManager::PlaySoundOnce);
    HEARD(SoundManager::PlaySomeSoundContinuous, SoundManager::PlaySoundContinuous);
    HEARD(SoundManager::StopSomeSoundNow, SoundManager::StopSomeSound);
    HEARD(SoundManager::StopAllSoundNow, SoundManager::StopAllSound);
    HEARD(SoundManager::StopAllSoundWithoutMelodyNow, SoundManager::StopAllSoundNotMusic);
    HEARD(UIController::ShowUIPanelAloneAction, UIController::ShowPanelAlone);
    // Showing a panel alone also concerns the background and the info bar, while for the channel
    // that shows a panel along with others just the UIController is checked.
    HEARD(UIController::ShowUIPanelAloneAction, BackgroundController::ReactPanel);
    HEARD(UIController::ShowUIPanelAloneAction, InfoBarController::ReactPanel);
    HEARD(UIController::ShowUIPanelAlongAction, UIController::ShowPanelAlong);
    HEARD(InfoBarController::ShowMoneyAnimationAction, InfoBarController::ShowAnimation);
    HEARD(InfoBarController::FillUserInfoPanelAction, InfoBarController::FillUserInfoPanel);
    HEARD(UnitsController::SpawnUnitAction, UnitsController::SpawnUnit);
    HEARD(UnitsController::SpawnTurrelAction, UnitsController::SpawnTurrel);
    HEARD(UnitsController::FreezeAllUnitsAction, UnitsController::FreezeAllUnits);
    HEARD(UnitsController::KillAllUnitsAction, UnitsController::KillAllUnits);
    HEARD(UnitsController::KillEnemyUnitsAction, UnitsController::KillEnemyUnits);
    HEARD(UnitsController::AttackBaseAction, UnitsController::AttackBase);
    HEARD(BackgroundController::DarkenAction, BackgroundController::Darken);
    HEARD(BulletsController::ShootBulletAction, BulletsController::ShootBullet);
    HEARD(ParticleController::PlayParticleAction, ParticleController::PlayParticle);
    HEARD(ParticleController::PlayParticleWitColorAction, ParticleController::PlayParticleWitColor);

    // The rest listen while their objects are active: the bases, the scenery blocks, the merge
    // board and the paint display come with a level in play.
    ASSERT_TRUE(t.PlayFromMenu());
    // From here on a level is running. The start is asserted above, because without it the
    // components below would not be enabled and each line would fail for the same reason.
    HEARD(GameManager::LevelFinishAction, BaseController::LevelFinish);
    HEARD(StateGenerator::StateCreatedAction, BaseController::StartBase);
    HEARD(StateGenerator::StateCreatedAction, BlockStateController::SetEnviroment);
    HEARD(PedestalController::LoadUnitsAction, PedestalController::LoadUnits);
    HEARD(PedestalController::AutoSpawnAction, PedestalController::AutoSpawn);
    HEARD(PaintGenerator::StartReloadUnitAction, PaintGenerator::StartReloadUnit);
    // The checks above accept any number of bases from one up; this one fixes it at two for the
    // level in play, so a base that is missing or left over shows up.
    EXPECT_EQ(All<BaseController>(t.world()).size(), 2u);
}

}  // namespace
