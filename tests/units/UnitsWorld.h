#pragma once

// A headless level for the unit tests, the soak test and the benchmarks: no GoogleTest in
// here, so the benchmarks can build it too.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bases/BaseController.h"
#include "bases/BaseTemplate.h"
#include "bases/BulletsController.h"
#include "core/DependencyContainer.h"
#include "core/GameStorage.h"
#include "core/Tags.h"
#include "effects/ParticleController.h"
#include "effects/VibrationController.h"
#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Vibrator.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "level/StateGenerator.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "scene/GameScene.h"
#include "scene/SceneAssembly.h"
#include "support/TestAssets.h"
#include "support/TestContent.h"
#include "support/TestFactions.h"
#include "ui/GamePanelController.h"
#include "units/GroupingStorage.h"
#include "units/UnitController.h"
#include "units/UnitsController.h"
#include "units/UnitsStorage.h"

namespace units_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// The shared test colours, factions and content paths, by their plain names.
using namespace testing_support;

// Records what the units tell the HUD and the particle pool, while it lives.
struct FeedbackProbe {
    std::vector<std::pair<game::GroupingType, int>> counts;
    std::vector<std::pair<engine::Vector3, game::ParticleType>> particles;

    FeedbackProbe() = default;
    FeedbackProbe(const FeedbackProbe&) = delete;
    FeedbackProbe& operator=(const FeedbackProbe&) = delete;
    ~FeedbackProbe() {
        game::GamePanelController::AddUnitCountAction.Remove({this});
        game::ParticleController::PlayParticleAction.Remove({this});
    }

    void Listen() {
        game::GamePanelController::AddUnitCountAction.Add(
            {this}, [this](game::GroupingType g, int n) { counts.emplace_back(g, n); });
        game::ParticleController::PlayParticleAction.Add(
            {this}, [this](engine::Vector3 p, game::ParticleType t) { particles.emplace_back(p, t); });
    }
};

// One record per playable type with a new record's values, so a test states what it changes.
inline game::UnitsStorage TestCatalogue() {
    game::UnitsStorage storage;
    for (game::UnitType type : game::UnitsController::kPoolOrder) {
        game::Unit unit;
        unit.unitType = type;
        unit.isHero = type == game::UnitType::Nulk || type == game::UnitType::Vinom ||
                      type == game::UnitType::NulkBuster;
        storage.units.push_back(unit);
    }
    return storage;
}

struct UnitsWorldOptions {
    int countX = 20;
    int countZ = 20;
    uint64_t seed = 1;
    int poolSize = 2;
    // The shipped catalogue instead of the test one.
    bool shippedCatalogue = false;
    // Called on the catalogue before the roster makes its pools.
    std::function<void(game::UnitsStorage&)> editCatalogue;
};

// The map (the game's cell template, every cell empty until opened), the registry, the
// data assets, the shipped tuning, a roster and the bullets, and a recording vibrator. The
// player's record is new: level 1, playing WA, which EnemyGroup_01 holds. Bases are added
// on request.
class UnitsWorld {
public:
    explicit UnitsWorld(UnitsWorldOptions options = {})
        : world(std::make_unique<engine::World>(options.seed)),
          groupings(TestGroupings()),
          player(store, clock, &gameStorage),
          states(store, world->random()) {
        engine::ChannelBase::ClearAll();
        game::VibrationController::Init(&vibrator);
        std::string error;
        if (!gameStorage.LoadFromFile(ContentPath("tuning.json"), error)) loadError = error;
        if (options.shippedCatalogue) {
            if (!catalogue.LoadFromFile(ContentPath("units.json"), error)) loadError = error;
        } else {
            catalogue = TestCatalogue();
        }
        if (options.editCatalogue) options.editCatalogue(catalogue);
        world->LoadScene([&](engine::World& w) {
            game::SceneAssembly steps(w, Assets(), scene);
            grid = steps.Grid();
            grid->cellCountX = options.countX;
            grid->cellCountZ = options.countZ;
            steps.UnitTemplates();
            roster = steps.Units();
            roster->unitsPoolSize = options.poolSize;
            bullets = steps.Bullets();
        });
    }

    ~UnitsWorld() {
        world.reset();
        game::VibrationController::Init(nullptr);
    }
    UnitsWorld(const UnitsWorld&) = delete;
    UnitsWorld& operator=(const UnitsWorld&) = delete;

    game::HexCell* Cell(int column, int row) const {
        return grid->cells()[static_cast<size_t>(row * grid->CellCountX() + column)];
    }
    void OpenAll() const {
        for (game::HexCell* cell : grid->cells()) cell->SetIsEmpty(false);
    }
    // Puts only these cells (column, row) on the map.
    void Open(std::initializer_list<std::pair<int, int>> cells) const {
        for (auto [column, row] : cells) Cell(column, row)->SetIsEmpty(false);
    }
    static void Own(game::HexCell* cell, game::ControlType control,
                    game::CellState state = game::CellState::None) {
        cell->SetCellControl(control, engine::Color::white());
        cell->SetCellState(state);
    }

    // Spawns one unit through the roster's channel on the cell and returns it.
    game::UnitController* Spawn(game::UnitType type, game::GroupingType grouping, game::HexCell* at) {
        std::vector<game::UnitController*> before = Busy();
        game::UnitsController::SpawnUnitAction.Raise(1, &at->transform(), type, grouping);
        for (game::UnitController* unit : roster->unitControllers)
            if (unit->isBusy && std::find(before.begin(), before.end(), unit) == before.end()) return unit;
        return nullptr;
    }
    std::vector<game::UnitController*> Busy() const {
        std::vector<game::UnitController*> busy;
        for (game::UnitController* unit : roster->unitControllers)
            if (unit->isBusy) busy.push_back(unit);
        return busy;
    }

    // A base from the game's template standing on the cell, registered for its side. It
    // claims its cells at the next physics pass, as a landing base does.
    game::BaseController* AddBase(game::GroupingType grouping, game::HexCell* at) {
        engine::GameObject* object = world->Instantiate(game::BaseTemplate::Make(Assets()));
        auto* base = object->GetComponent<game::BaseController>();
        base->SetGroupingType(grouping);
        object->transform().SetPosition(at->transform().position());
        if (grouping == game::GroupingType::Union) {
            object->SetTag(game::Tags::UnionBase);
            registry.SetUnionBase(base);
        } else {
            registry.SetEnemyBase(base);
        }
        return base;
    }

    // What the scene's steps and the templates wire to: this world's data assets.
    game::TemplateAssets Assets() {
        game::TemplateAssets assets = AssetsOf(*this);
        assets.unitsStorage = &catalogue;
        return assets;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    void Advance(double seconds) { world->Advance(seconds, kFrame); }
    double Now() const { return world->time().unscaledTimeAsDouble(); }

    std::unique_ptr<engine::World> world;
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    engine::RecordingVibrator vibrator;
    game::DependencyContainer registry;
    game::GroupingStorage groupings;
    game::GameStorage gameStorage;
    game::PlayerStorage player;
    game::StateStorage states;
    game::UnitsStorage catalogue;
    game::GameScene scene;
    game::HexGrid* grid = nullptr;
    game::UnitsController* roster = nullptr;
    game::BulletsController* bullets = nullptr;
    std::string loadError;
};

}  // namespace units_test
