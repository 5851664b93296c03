#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "effects/ParticleController.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/json/JsonRecord.h"

namespace game {

// The effect catalogue, filled from content/particles.json, and the object templates made
// from it: each effect is a particle system plus the renderer that draws its particles.
class ParticleTemplates {
public:
    struct Effect {
        ParticleType particleType = ParticleType::Coin;
        // Seconds the effect stays busy after it starts.
        float duration = 1;
        int burstCount = 16;
        // The particles' own colour; a tinted request colours the renderer on top of it.
        engine::Color color = engine::Color::white();
        // The procedural particle model the renderer draws ("splash", "puff", ...).
        std::string mesh;
    };

    std::vector<Effect> effects;

    // The record of that type, or none.
    const Effect* GetEffect(ParticleType particleType) const;

    // One template per effect, in file order, for ParticleController::particlePrefab.
    std::vector<ParticleController::Prefab> MakePrefabs() const;
    // "Particle <Type>": a ParticleSystem, a MeshRenderer with one white material, and a
    // ParticleObject of the effect's type.
    static engine::Template MakeTemplate(const Effect& effect);

    // The file names each effect by its ParticleType name:
    //   {"particles": [{"particleType": "CellPaint", "duration": 0.6, "burstCount": 14,
    //                   "color": {"r": 1, "g": 1, "b": 1, "a": 1}, "mesh": "splash"}]}
    // Anything that does not fit fails the whole load with "<file>: <what is wrong>" and
    // leaves the catalogue as it was.
    bool LoadFromFile(const std::filesystem::path& path, std::string& error);
    bool LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error);
};

}  // namespace game
