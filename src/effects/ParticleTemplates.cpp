/*
 * Turns a particle catalogue in JSON into checked effect records, and those into templates that
 * build one-shot particle objects. Loading goes from the file to JSON, then to a plain mirror of
 * the file with types as strings, then through a check that replaces the catalogue only when all
 * entries pass. Templates are made from what the catalogue holds at that moment, so load before
 * calling MakePrefabs. Each template keeps its own copy of its effect, so a later load does not
 * reach templates already made.
 */
#include "effects/ParticleTemplates.h"

#include <cmath>
#include <utility>

#include "core/ContentFile.h"
#include "effects/ParticleObject.h"
#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"

namespace game {
namespace {

// The file's shape: as the catalogue, with the type by name so the file reads as the
// list of effects it is.
struct EffectEntry {
    std::string particleType;
    float duration = 1;
    int burstCount = 16;
    engine::Color color = engine::Color::white();
    std::string mesh;

    template <class V>
    void Fields(V& v) {
        v("particleType", particleType);
        v("duration", duration);
        v("burstCount", burstCount);
        v("color", color);
        v("mesh", mesh);
    }
};

struct ParticlesFile {
    std::vector<EffectEntry> particles;

    template <class V>
    void Fields(V& v) {
        v("particles", particles);
    }
};

// Walks the enum upward from 0 and compares printed names, so there is no second name table to
// keep in step. This needs the enumerators to run from 0 without gaps and ToString to give "?"
// just past the last one. The match is exact, letter case included.
bool TypeByName(const std::string& name, ParticleType& out) {
    for (int i = 0;; ++i) {
        const std::string_view known = ToString(static_cast<ParticleType>(i));
        if (known == "?") return false;
        if (known == name) {
            out = static_cast<ParticleType>(i);
            return true;
        }
    }
}

// Collects into a local vector and moves it to `out` only at the end, so a bad third entry leaves
// `out` untouched although two had passed. The first problem ends the check, so a file with
// several mistakes reports them one load at a time.
bool ToCatalogue(const ParticlesFile& file, const std::string& name,
                 std::vector<ParticleTemplates::Effect>& out, std::string& error) {
    std::vector<ParticleTemplates::Effect> effects;
    for (size_t i = 0; i < file.particles.size(); ++i) {
        const EffectEntry& entry = file.particles[i];
        // With the name "particles.json" and i = 2, a message starts "particles.json:
        // particles[2]" and the failing field is appended to it.
        const std::string where = name + ": particles[" + std::to_string(i) + "]";
        ParticleTemplates::Effect effect;
        if (!TypeByName(entry.particleType, effect.particleType)) {
            error = where + ".particleType: \"" + entry.particleType + "\" is not a particle type";
            return false;
        }
        for (const ParticleTemplates::Effect& earlier : effects) {
            if (earlier.particleType == effect.particleType) {
                // The controller only ever builds the first template of a type.
                error = where + ".particleType: " + entry.particleType + " is listed twice";
                return false;
            }
        }
        // The comparison is negated because NaN compares false with everything: `duration <= 0`
        // would let it through. Infinity passes the first half and is caught by isfinite.
        if (!(entry.duration > 0) || !std::isfinite(entry.duration)) {
            error = where + ".duration: must be above 0";
            return false;
        }
        // An effect is a puff of a second or so; a minute-long one or a burst of thousands
        // is a typo that would fill the screen and the frame time.
        if (entry.duration > 60) {
            error = where + ".duration: must be at most 60 seconds";
            return false;
        }
        if (entry.burstCount < 1) {
            error = where + ".burstCount: must be at least 1";
            return false;
        }
        if (entry.burstCount > 1000) {
            error = where + ".burstCount: must be at most 1000";
            return false;
        }
        const std::pair<const char*, float> channels[] = {
            {"r", entry.color.r}, {"g", entry.color.g}, {"b", entry.color.b}, {"a", entry.color.a}};
        for (const auto& [key, v] : channels) {
            // Negated for the same reason, so a NaN channel fails too; exactly 0 and exactly 1 are
            // accepted.
            if (!(v >= 0 && v <= 1)) {
                error = where + ".color." + key + ": must be between 0 and 1";
                return false;
            }
        }
        // Only emptiness is tested here, not whether a model of that name exists.
        if (entry.mesh.empty()) {
            error = where + ".mesh: missing";
            return false;
        }
        effect.duration = entry.duration;
        effect.burstCount = entry.burstCount;
        effect.color = entry.color;
        effect.mesh = entry.mesh;
        effects.push_back(std::move(effect));
    }
    out = std::move(effects);
    return true;
}

}  // namespace

// The pointer leads into the `effects` vector, so a successful load or any change to the vector's
// size can leave it dangling.
const ParticleTemplates::Effect* ParticleTemplates::GetEffect(ParticleType particleType) const {
    for (const Effect& e : effects)
        if (e.particleType == particleType) return &e;
    return nullptr;
}

std::vector<ParticleController::Prefab> ParticleTemplates::MakePrefabs() const {
    std::vector<ParticleController::Prefab> prefabs;
    prefabs.reserve(effects.size());
    for (const Effect& e : effects) prefabs.push_back({e.particleType, MakeTemplate(e)});
    return prefabs;
}

engine::Template ParticleTemplates::MakeTemplate(const Effect& effect) {
    // The effect is captured by value because the template may run long after the reference passed
    // in, or the catalogue record behind it, is gone.
    return [effect](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root =
            world.CreateObject("Particle " + std::string(ToString(effect.particleType)), parent);
        auto* system = root->AddComponent<engine::ParticleSystem>();
        system->duration = effect.duration;
        system->looping = false;
        system->burstCount = effect.burstCount;
        system->startColor = effect.color;
        root->AddComponent<engine::MeshRenderer>(effect.mesh);
        root->AddComponent<ParticleObject>()->particleType = effect.particleType;
        return root;
    };
}

bool ParticleTemplates::LoadFromFile(const std::filesystem::path& path, std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    return LoadFromJson(content.json, path.string(), error);
}

bool ParticleTemplates::LoadFromJson(const engine::ordered_json& json, std::string_view name,
                                     std::string& error) {
    ParticlesFile file;
    if (!ContentFile::LoadRecord(json, name, "the particle catalogue", file, error)) return false;
    // The catalogue itself is the output argument, which is fine only because ToCatalogue writes
    // it after its last check.
    return ToCatalogue(file, std::string(name), effects, error);
}

}  // namespace game
