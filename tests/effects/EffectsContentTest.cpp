#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ContentFile.h"
#include "effects/ParticleObject.h"
#include "effects/ParticleTemplates.h"
#include "effects/SoundsStorage.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"

namespace {
using game::ParticleTemplates;
using game::ParticleType;
using game::SoundsStorage;
using game::SoundType;

std::filesystem::path ContentPath(const std::string& file) {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / file;
}

engine::ordered_json Json(const std::string& text) {
    game::ContentFile::Result r = game::ContentFile::Parse(text, "test");
    EXPECT_TRUE(r.ok) << r.error;
    return r.json;
}

TEST(EffectsContent, TheShippedSoundsHaveTheClickAndTheMelody) {
    SoundsStorage sounds;
    std::string error;
    ASSERT_TRUE(sounds.LoadFromFile(ContentPath("sounds.json"), error)) << error;
    for (SoundType type : {SoundType::ButtonClick, SoundType::MainMelody}) {
        const game::SomeSound* s = sounds.GetConcreteSound(type);
        ASSERT_NE(s, nullptr) << ToString(type);
        EXPECT_FALSE(s->audioClip.empty()) << ToString(type);
    }
    EXPECT_EQ(sounds.GetConcreteSound(SoundType::None), nullptr);
}

TEST(EffectsContent, TheShippedParticlesCoverEveryTypeAndBuildWorkingEffects) {
    ParticleTemplates particles;
    std::string error;
    ASSERT_TRUE(particles.LoadFromFile(ContentPath("particles.json"), error)) << error;
    const ParticleTemplates::Effect* paint = particles.GetEffect(ParticleType::CellPaint);
    for (int t = 0; t <= static_cast<int>(ParticleType::MargePuff); ++t)
        EXPECT_NE(particles.GetEffect(static_cast<ParticleType>(t)), nullptr) << t;
    ASSERT_NE(paint, nullptr);

    engine::World world(1);
    engine::GameObject* object = world.Instantiate(ParticleTemplates::MakeTemplate(*paint));
    auto* effect = object->GetComponent<game::ParticleObject>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Type(), ParticleType::CellPaint);
    ASSERT_NE(effect->particleSystem, nullptr);
    ASSERT_NE(effect->ParticleSystemRenderer(), nullptr);
    EXPECT_FLOAT_EQ(effect->particleSystem->duration, paint->duration);
    EXPECT_EQ(effect->particleSystem->burstCount, paint->burstCount);
    EXPECT_EQ(effect->particleSystem->startColor, paint->color);
    EXPECT_FALSE(effect->particleSystem->looping);
    EXPECT_EQ(effect->ParticleSystemRenderer()->meshKind(), paint->mesh);
}

struct BadFile {
    const char* json;
    const char* error;
};

TEST(EffectsContent, AFaultySoundFileIsRefusedWithTheFileAndThePlace) {
    const BadFile cases[] = {
        {R"([])", "test: expected an object at the top level, found array"},
        {R"({"sounds": []})", "test: sounds: is not a field of this record"},
        {R"({"someSounds": [{"soundType": "Boom"}]})",
         "test: someSounds[0].soundType: \"Boom\" is not a sound type"},
        {R"({"someSounds": [{"soundType": "None"}]})",
         "test: someSounds[0].soundType: \"None\" is not a sound type"},
        {R"({"someSounds": [{"soundType": 1}]})", "test: someSounds[0].soundType: holds"},
        {R"({"someSounds": [{"soundType": "Win"}, {"soundType": "Win"}]})",
         "test: someSounds[1].soundType: Win is listed twice"},
        {R"({"someSounds": [{"soundType": "Win", "soundVolume": 1.5}]})",
         "test: someSounds[0].soundVolume: must be between 0 and 1"},
        {R"({"someSounds": [{"soundType": "Win", "audioClip": [{"name": "w", "lenght": 1}]}]})",
         "test: someSounds[0].audioClip[0].lenght: is not a field of this record"},
        {R"({"someSounds": [{"soundType": "Win", "audioClip": [{"name": "w"}]}]})",
         "test: someSounds[0].audioClip[0].length: must be above 0"},
        {R"({"someSounds": [{"soundType": "Win", "audioClip": [{"length": 1}]}]})",
         "test: someSounds[0].audioClip[0].name: missing"},
    };
    for (const BadFile& c : cases) {
        SoundsStorage sounds;
        sounds.someSounds = {{SoundType::ButtonClick, 1, {}}};
        std::string error;
        EXPECT_FALSE(sounds.LoadFromJson(Json(c.json), "test", error)) << c.json;
        EXPECT_TRUE(error.starts_with(c.error)) << c.json << "\n  got: " << error;
        EXPECT_EQ(sounds.someSounds.size(), 1u) << "a failed load keeps what was there";
    }
}

TEST(EffectsContent, AFaultyParticleFileIsRefusedWithTheFileAndThePlace) {
    const BadFile cases[] = {
        {R"({"particles": {}})", "test: particles: holds"},
        {R"({"particles": [{"particleType": "Splash", "mesh": "m"}]})",
         "test: particles[0].particleType: \"Splash\" is not a particle type"},
        {R"({"particles": [{"particleType": "Coin", "mesh": "m"}, {"particleType": "Coin", "mesh": "m"}]})",
         "test: particles[1].particleType: Coin is listed twice"},
        {R"({"particles": [{"particleType": "Coin", "mesh": "m", "duration": 0}]})",
         "test: particles[0].duration: must be above 0"},
        {R"({"particles": [{"particleType": "Coin", "mesh": "m", "burstCount": 2.5}]})",
         "test: particles[0].burstCount: holds"},
        {R"({"particles": [{"particleType": "Coin", "mesh": "m", "burstCount": 0}]})",
         "test: particles[0].burstCount: must be at least 1"},
        {R"({"particles": [{"particleType": "Coin", "mesh": "m", "color": {"r": 1, "q": 0}}]})",
         "test: particles[0].color.q: is not a field of this record"},
        {R"({"particles": [{"particleType": "Coin"}]})", "test: particles[0].mesh: missing"},
    };
    for (const BadFile& c : cases) {
        ParticleTemplates particles;
        particles.effects = {{ParticleType::Coin, 1, 1, engine::Color::white(), "coin"}};
        std::string error;
        EXPECT_FALSE(particles.LoadFromJson(Json(c.json), "test", error)) << c.json;
        EXPECT_TRUE(error.starts_with(c.error)) << c.json << "\n  got: " << error;
        EXPECT_EQ(particles.effects.size(), 1u) << "a failed load keeps what was there";
    }
}

TEST(EffectsContent, AMissingFileIsNamed) {
    std::string error;
    SoundsStorage sounds;
    EXPECT_FALSE(sounds.LoadFromFile("/nonexistent/sounds.json", error));
    EXPECT_EQ(error, "/nonexistent/sounds.json: not found");
    ParticleTemplates particles;
    EXPECT_FALSE(particles.LoadFromFile("/nonexistent/particles.json", error));
    EXPECT_EQ(error, "/nonexistent/particles.json: not found");
}

}  // namespace
