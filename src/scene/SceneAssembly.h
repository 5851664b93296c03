#pragma once

#include <string>

#include "core/TemplateAssets.h"
#include "engine/Math.h"
#include "hexmap/HexCellTemplate.h"
#include "progression/CampaignMapBuilder.h"

namespace engine {
class Canvas;
class GameObject;
class Transform;
class UrlOpener;
class World;
}  // namespace engine

namespace game {

struct GameScene;
class BulletsController;
class GameManager;
class HexGrid;
class ParticleTemplates;
class PedestalController;
class PlayerMapController;
class SoundsStorage;
class StandInJSBridge;
class StateGenerator;
class UIBuilder;
class UIController;
class UnitsController;

// The game's scene, built step by step inside one World::LoadScene. The world enables the
// components in the order their objects were made, so the order of the calls is the order
// the channels' handlers run in. The game calls every step, in this order:
//   Effects, Grid, CameraObject, UnitTemplates, Units, Bullets, Lifecycle, CampaignMap,
//   Panels, Rig, Board, Generator.
// A test calls the few it needs, keeping that order. Each step notes what it made in the
// scene it was given and wires it to the assets it was given; a test's own assets (its
// colours, catalogue, tuning) go in the same way.
class SceneAssembly {
public:
    // What the panels need beyond the data assets.
    struct PanelSettings {
        // False: only the screen background and the paint display, for tests that drive a
        // level's channels themselves.
        bool panels = true;
        std::string applicationVersion;
        // The services' distribution channel; 0 is a machine without them.
        int sdkChannel = 0;
        engine::UrlOpener* urlOpener = nullptr;
        StandInJSBridge* sdk = nullptr;
    };

    SceneAssembly(engine::World& world, const TemplateAssets& assets, GameScene& scene);

    // Sound and particles first: they hear their requests before anything can raise one.
    void Effects(SoundsStorage& sounds, const ParticleTemplates& particles);
    HexGrid* Grid(engine::Color cellColor = HexCellTemplate::kDefaultColor);
    // The camera's object, before anything whose template faces it is made; its components
    // come with the rig. The templates made from here on face it.
    engine::GameObject* CameraObject();
    // Gives the catalogue's units and its turret their templates.
    void UnitTemplates();
    UnitsController* Units();
    BulletsController* Bullets();
    GameManager* Lifecycle();
    // The campaign map screen, shown between levels.
    PlayerMapController* CampaignMap(const CampaignMapBuilder::Map& map);
    void Panels(const PanelSettings& settings);
    // The first two parts of the panels: the panel switcher, then the event system and
    // the canvas they all lie on.
    UIController* Switcher();
    engine::Canvas* Canvas();
    // The camera's components; Rig, Board and Generator hang on the object CameraObject made.
    void Rig();
    // The merge board, hung in front of the camera.
    PedestalController* Board();
    // The state map generator, which makes the two bases.
    StateGenerator* Generator();

    const TemplateAssets& assets() const { return assets_; }

private:
    void Hud(UIBuilder& ui, engine::Transform* root);
    void Menus(UIBuilder& ui, engine::Transform* root, const PanelSettings& settings);
    void SdkControls(UIBuilder& ui, engine::Transform* root, const PanelSettings& settings);
    engine::GameObject* Child(const char* name, engine::GameObject* parent, engine::Vector3 local,
                              engine::Vector3 euler = {});

    engine::World& world_;
    TemplateAssets assets_;
    GameScene& scene_;
    engine::GameObject* cameraObject_ = nullptr;
};

}  // namespace game
