/*
 * Checks the shipped sound and particle files, then breaks them one place at a time to pin the
 * error text of each refusal. The good-file tests load through LoadFromFile, and the particle one
 * goes on to build an effect in a small world and compares it with its record. The faulty-file
 * tests take the shipped JSON from ShippedWith(), apply one BadFile change and pass the result to
 * LoadFromJson. Their cases address records by index, so they lean on the order and number of the
 * shipped records as well as on the loaders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/ContentFile.h"
#include "effects/ParticleObject.h"
#include "effects/ParticleTemplates.h"
#include "effects/SoundsStorage.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "support/TestContent.h"

namespace {
using game::ParticleTemplates;
using game::ParticleType;
using game::SoundsStorage;
using game::SoundType;

using testing_support::ContentPath;

TEST(EffectsContent, TheShippedSoundsHaveTheClickAndTheMelody) {
    SoundsStorage sounds;
    std::string error;
    ASSERT_TRUE(sounds.LoadFromFile(ContentPath("sounds.json"), error)) << error;
    // These two sounds must have at least one clip each. A sound that is present but has an empty
    // clip list would pass the null check and still play nothing.
    for (SoundType type : {SoundType::ButtonClick, SoundType::MainMelody}) {
        const game::SomeSound* s = sounds.GetConcreteSound(type);
        ASSERT_NE(s, nullptr) << ToString(type);
        EXPECT_FALSE(s->audioClip.empty()) << ToString(type);
    }
    // None stands for the absence of a sound, so looking it up yields null, not a record.
    EXPECT_EQ(sounds.GetConcreteSound(SoundType::None), nullptr);
}

TEST(EffectsContent, TheShippedParticlesCoverEveryTypeAndBuildWorkingEffects) {
    ParticleTemplates particles;
    std::string error;
    ASSERT_TRUE(particles.LoadFromFile(ContentPath("particles.json"), error)) << error;
    const ParticleTemplates::Effect* paint = particles.GetEffect(ParticleType::CellPaint);
    // Walks the enum by number from 0, which relies on its values being contiguous and on
    // MargePuff being the last. A type declared after it is covered only once this bound moves.
    for (int t = 0; t <= static_cast<int>(ParticleType::MargePuff); ++t)
        EXPECT_NE(particles.GetEffect(static_cast<ParticleType>(t)), nullptr) << t;
    // The pointer is dereferenced from here on, so the test has to stop if the effect is absent;
    // the loop above merely records the failure.
    ASSERT_NE(paint, nullptr);

    engine::World world(1);
    // The template is a recipe made from the effect's record; instantiating it gives the live
    // object whose component and particle system are then compared with that record.
    engine::GameObject* object = world.Instantiate(ParticleTemplates::MakeTemplate(*paint));
    auto* effect = object->GetComponent<game::ParticleObject>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Type(), ParticleType::CellPaint);
    ASSERT_NE(effect->particleSystem, nullptr);
    ASSERT_NE(effect->ParticleSystemRenderer(), nullptr);
    EXPECT_FLOAT_EQ(effect->particleSystem->duration, paint->duration);
    EXPECT_EQ(effect->particleSystem->burstCount, paint->burstCount);
    EXPECT_EQ(effect->particleSystem->startColor, paint->color);
    // The effect file has no looping field among those tested here; a built effect is a single
    // burst that ends by itself.
    EXPECT_FALSE(effect->particleSystem->looping);
    EXPECT_EQ(effect->ParticleSystemRenderer()->meshKind(), paint->mesh);
}

using J = engine::ordered_json;

// The shipped file with one change: every case differs from a good file in one place only.
J ShippedWith(const std::string& file, const std::function<void(J&)>& change) {
    // The file is read anew on each call and the change is made to that copy, so one case cannot
    // carry its damage into the next.
    game::ContentFile::Result r = game::ContentFile::Read(ContentPath(file));
    EXPECT_TRUE(r.ok) << r.error;
    change(r.json);
    return r.json;
}

// The error is the expected beginning of the message, not the whole of it. Entries ending in
// "holds" leave the description of the wrong value unpinned.
struct BadFile {
    std::function<void(J&)> change;
    const char* error;
};

TEST(EffectsContent, AFaultySoundFileIsRefusedWithTheFileAndThePlace) {
    // Some cases depend on the shipped content. The duplicate case copies the type of record 0
    // onto record 1 and expects ButtonClick in the message, so ButtonClick must stay first in the
    // file. The "lenght" case adds a misspelt key beside the valid "length", which proves that
    // unknown keys are refused and not ignored. A volume is tried on both sides of its range, with
    // 1.5 and -0.1.
    const BadFile cases[] = {
        {[](J& j) { j = J::array(); }, "sounds.json: expected an object at the top level, found array"},
        {[](J& j) { j["sounds"] = J::array(); }, "sounds.json: sounds: is not a field of this record"},
        {[](J& j) { j.erase("someSounds"); }, "sounds.json: someSounds: is missing"},
        {[](J& j) { j["someSounds"][1].erase("soundVolume"); },
         "sounds.json: someSounds[1].soundVolume: is missing"},
        {[](J& j) { j["someSounds"][0].erase("audioClip"); },
         "sounds.json: someSounds[0].audioClip: is missing"},
        {[](J& j) { j["someSounds"][0]["audioClip"][0].erase("length"); },
         "sounds.json: someSounds[0].audioClip[0].length: is missing"},
        {[](J& j) { j["someSounds"][0]["audioClip"][0].erase("name"); },
         "sounds.json: someSounds[0].audioClip[0].name: is missing"},
        {[](J& j) { j["someSounds"][0]["soundType"] = "Boom"; },
         "sounds.json: someSounds[0].soundType: \"Boom\" is not a sound type"},
        {[](J& j) { j["someSounds"][0]["soundType"] = "None"; },
         "sounds.json: someSounds[0].soundType: \"None\" is not a sound type"},
        {[](J& j) { j["someSounds"][0]["soundType"] = 1; }, "sounds.json: someSounds[0].soundType: holds"},
        {[](J& j) { j["someSounds"][1]["soundType"] = j["someSounds"][0]["soundType"]; },
         "sounds.json: someSounds[1].soundType: ButtonClick is listed twice"},
        {[](J& j) { j["someSounds"][0]["soundVolume"] = 1.5; },
         "sounds.json: someSounds[0].soundVolume: must be between 0 and 1"},
        {[](J& j) { j["someSounds"][0]["soundVolume"] = -0.1; },
         "sounds.json: someSounds[0].soundVolume: must be between 0 and 1"},
        {[](J& j) { j["someSounds"][0]["audioClip"][0]["lenght"] = 1; },
         "sounds.json: someSounds[0].audioClip[0].lenght: is not a field of this record"},
        {[](J& j) { j["someSounds"][0]["audioClip"][0]["length"] = 0; },
         "sounds.json: someSounds[0].audioClip[0].length: must be above 0"},
        {[](J& j) { j["someSounds"][0]["audioClip"][0]["length"] = 36000; },
         "sounds.json: someSounds[0].audioClip[0].length: must be at most 3600 seconds"},
        {[](J& j) { j["someSounds"][0]["audioClip"][0]["name"] = ""; },
         "sounds.json: someSounds[0].audioClip[0].name: missing"},
    };
    for (const BadFile& c : cases) {
        SoundsStorage sounds;
        // One record is put in place before the load. The shipped file has at least two, since
        // record 1 is addressed above, so a count still at 1 afterwards shows that the failed load
        // neither replaced nor added to the list.
        sounds.someSounds = {{SoundType::ButtonClick, 1, {}}};
        std::string error;
        const J json = ShippedWith("sounds.json", c.change);
        EXPECT_FALSE(sounds.LoadFromJson(json, "sounds.json", error)) << json.dump();
        EXPECT_TRUE(error.starts_with(c.error)) << c.error << "\n  got: " << error;
        EXPECT_EQ(sounds.someSounds.size(), 1u) << "a failed load keeps what was there";
    }
}

TEST(EffectsContent, AFaultyParticleFileIsRefusedWithTheFileAndThePlace) {
    // CellPaint has to be the first shipped record, because the duplicate case names it, and there
    // must be at least three records for index 2 to exist. A burst count of 2.5 is refused for its
    // kind before any range applies, while 2000000000 still fits a 32-bit integer and so exercises
    // the upper limit of 1000 and not an overflow.
    const BadFile cases[] = {
        {[](J& j) { j["particles"] = J::object(); }, "particles.json: particles: holds"},
        {[](J& j) { j.erase("particles"); }, "particles.json: particles: is missing"},
        {[](J& j) { j["particles"][2].erase("duration"); },
         "particles.json: particles[2].duration: is missing"},
        {[](J& j) { j["particles"][0].erase("burstCount"); },
         "particles.json: particles[0].burstCount: is missing"},
        {[](J& j) { j["particles"][0].erase("mesh"); }, "particles.json: particles[0].mesh: is missing"},
        {[](J& j) { j["particles"][0].erase("color"); }, "particles.json: particles[0].color: is missing"},
        {[](J& j) { j["particles"][0]["color"].erase("a"); },
         "particles.json: particles[0].color.a: is missing"},
        {[](J& j) { j["particles"][0].erase("particleType"); },
         "particles.json: particles[0].particleType: is missing"},
        {[](J& j) { j["particles"][0]["particleType"] = "Splash"; },
         "particles.json: particles[0].particleType: \"Splash\" is not a particle type"},
        {[](J& j) { j["particles"][1]["particleType"] = j["particles"][0]["particleType"]; },
         "particles.json: particles[1].particleType: CellPaint is listed twice"},
        {[](J& j) { j["particles"][0]["duration"] = 0; },
         "particles.json: particles[0].duration: must be above 0"},
        {[](J& j) { j["particles"][0]["duration"] = 600; },
         "particles.json: particles[0].duration: must be at most 60 seconds"},
        {[](J& j) { j["particles"][0]["burstCount"] = 2.5; },
         "particles.json: particles[0].burstCount: holds"},
        {[](J& j) { j["particles"][0]["burstCount"] = 0; },
         "particles.json: particles[0].burstCount: must be at least 1"},
        {[](J& j) { j["particles"][0]["burstCount"] = 2000000000; },
         "particles.json: particles[0].burstCount: must be at most 1000"},
        {[](J& j) { j["particles"][0]["color"]["g"] = 2; },
         "particles.json: particles[0].color.g: must be between 0 and 1"},
        {[](J& j) { j["particles"][0]["color"]["q"] = 0; },
         "particles.json: particles[0].color.q: is not a field of this record"},
        {[](J& j) { j["particles"][0]["mesh"] = ""; }, "particles.json: particles[0].mesh: missing"},
    };
    for (const BadFile& c : cases) {
        ParticleTemplates particles;
        // As with the sounds, a single record set by hand shows whether a refused file disturbs
        // the list already held.
        particles.effects = {{ParticleType::Coin, 1, 1, engine::Color::white(), "coin"}};
        std::string error;
        const J json = ShippedWith("particles.json", c.change);
        EXPECT_FALSE(particles.LoadFromJson(json, "particles.json", error)) << json.dump();
        EXPECT_TRUE(error.starts_with(c.error)) << c.error << "\n  got: " << error;
        EXPECT_EQ(particles.effects.size(), 1u) << "a failed load keeps what was there";
    }
}

TEST(EffectsContent, AMissingFileIsNamed) {
    std::string error;
    SoundsStorage sounds;
    EXPECT_FALSE(sounds.LoadFromFile("/nonexistent/sounds.json", error));
    // Here the message opens with the full path given to LoadFromFile, whereas LoadFromJson uses
    // the name its caller passes in.
    EXPECT_EQ(error, "/nonexistent/sounds.json: not found");
    ParticleTemplates particles;
    EXPECT_FALSE(particles.LoadFromFile("/nonexistent/particles.json", error));
    // The same string still held the sounds message, so exact equality also proves that a load
    // overwrites the error and does not append to it.
    EXPECT_EQ(error, "/nonexistent/particles.json: not found");
}

}  // namespace
