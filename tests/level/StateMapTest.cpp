/*
 * Checks how state maps are read, from a single file up to the campaign's settings and the objects
 * built from them. Most tests start from one small fixture: read as it stands, broken in one place
 * in memory, or copied under each state's code into a temporary directory. StateMap reads one map,
 * StateMapLoader gathers a directory's maps in state order and turns them into settings, and the
 * last test instantiates the prefab those settings carry. A failed load is expected to return
 * false, name the file in its error and leave the caller's data as it was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "core/ContentFile.h"
#include "core/DependencyContainer.h"
#include "core/Tags.h"
#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PolygonPrismCollider.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "level/BlockStateController.h"
#include "level/StateLevelObject.h"
#include "level/StateMap.h"
#include "level/StateMapLoader.h"
#include "progression/StateStorage.h"
#include "support/TestContent.h"
#include "support/TestFiles.h"

namespace {
namespace fs = std::filesystem;
using game::StateMap;

fs::path Fixture() {
    return testing_support::RepoRoot() / "tests" / "level" / "fixtures" / "small_state.json";
}
fs::path RealStates() {
    return testing_support::ContentPath("states");
}
using testing_support::ReadFile;

TEST(StateMapFile, ReadsTheHandMadeFixtureInBothSpellingsOfPointsAndVectors) {
    StateMap map;
    std::string error;
    ASSERT_TRUE(StateMap::Read(Fixture(), map, error)) << error;
    EXPECT_EQ(map.stateType, game::StateType::WA);
    EXPECT_EQ(map.name, "Small test state");
    EXPECT_EQ(map.outline.size(), 6u);
    EXPECT_EQ(map.pointBase1, (engine::Vector2{14, 12}));
    EXPECT_EQ(map.pointBase2, (engine::Vector2{44, 38}));
    ASSERT_EQ(map.blocks.size(), 2u);
    EXPECT_EQ(map.blocks[0].enviromentType, game::EnviromentType::Water);
    EXPECT_EQ(map.blocks[1].enviromentType, game::EnviromentType::Forest);
    // The fixture writes this position as a plain array and the scale below as an object with x, y
    // and z, so the two checks cover both spellings of a vector.
    EXPECT_EQ(map.statePosition, (engine::Vector3{0, 6, 0}));
    EXPECT_EQ(map.stateScale, engine::Vector3::one());
}

// One way to damage the fixture: the first occurrence of from is replaced by to, and message must
// appear somewhere in the resulting error. The what text only labels the case in test output.
struct BrokenCase {
    const char* what;
    const char* from;
    const char* to;
    const char* message;
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }
};

class StateMapBroken : public ::testing::TestWithParam<BrokenCase> {};

// Each case edits the fixture's text once and expects the load to fail naming the place.
TEST_P(StateMapBroken, FailsWithTheFileAndWhatIsWrong) {
    std::string text = ReadFile(Fixture());
    const size_t at = text.find(GetParam().from);
    // Stops with the missing text named if the fixture's wording has changed; calling replace at
    // npos would throw std::out_of_range instead.
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    game::ContentFile::Result parsed = game::ContentFile::Parse(text, "XX.json");
    std::string error;
    StateMap map;
    // A marker: a failed parse must not write to the caller's map, which the last check confirms.
    map.name = "untouched";
    // Damage can surface at either stage. Text that is not JSON fails in ContentFile and
    // StateMap::Parse is skipped, so the error is then taken from the first stage and both kinds
    // meet the same checks.
    bool ok = parsed.ok && StateMap::Parse(parsed.json, "XX.json", map, error);
    if (!parsed.ok) error = parsed.error;
    EXPECT_FALSE(ok);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // error begins with the file's name.
    EXPECT_EQ(error.rfind("XX.json", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(map.name, "untouched");
}

// Each from text must match the fixture to the space. Some of the numbers: states run from 0 to
// 14, so 15 is one too many; yMax -3 falls below yMin -2; (0, 0), (1, 1) and (2, 2) lie on one
// line and enclose nothing; and (13, 31) falls inside the block spanning 10 to 16 by 28 to 34.
INSTANTIATE_TEST_SUITE_P(
    StateMap, StateMapBroken,
    ::testing::Values(
        BrokenCase{"not JSON", "\"yMin\": -2,", "\"yMin\": -2", "not valid JSON"},
        BrokenCase{"unknown key", "\"yMin\"", "\"yMinn\"", "unknown key \"yMinn\""},
        BrokenCase{"missing key", "\"pointBase1\": [14, 12],", "", "missing key \"pointBase1\""},
        BrokenCase{"unknown state", "\"WA\"", "\"ZZ\"", "stateType: no such value \"ZZ\""},
        BrokenCase{"state number", "\"WA\"", "15", "stateType: no such value 15"},
        BrokenCase{"short outline", "[[8, 6], [50, 5], [54, 26], [44, 44], [20, 45], [6, 30]]",
                   "[[8, 6], [50, 5]]", "outline: an outline needs at least 3 points"},
        BrokenCase{"flat outline", "[[8, 6], [50, 5], [54, 26], [44, 44], [20, 45], [6, 30]]",
                   "[[0, 0], [1, 1], [2, 2]]", "outline: the outline encloses no area"},
        BrokenCase{"text point", "[50, 5]", "[50, \"5\"]", "outline[1][1]: expected a number"},
        BrokenCase{"upside down", "\"yMax\": 0", "\"yMax\": -3", "yMax: must be above yMin"},
        BrokenCase{"bad terrain", "\"enviromentType\": 2", "\"enviromentType\": 9",
                   "blocks[1].enviromentType: no such value 9"},
        BrokenCase{"bad block key", "\"name\": \"Lake\"", "\"nmae\": \"Lake\"",
                   "blocks[0]: unknown key \"nmae\""},
        BrokenCase{"flat scale", "{\"x\": 1, \"y\": 1, \"z\": 1}", "{\"x\": 1, \"y\": 0, \"z\": 1}",
                   "settings.stateScale: every axis must be above zero"},
        BrokenCase{"short vector", "\"statePosition\": [0, 6, 0]", "\"statePosition\": [0, 6]",
                   "settings.statePosition: expected a vector"},
        BrokenCase{"huge number", "[54, 26]", "[54e9, 26]", "outline[2][0]: number out of range"},
        // Shapes that parse but leave no level to play: it could never end.
        BrokenCase{"base off the map", "\"pointBase1\": [14, 12]", "\"pointBase1\": [90, 12]",
                   "pointBase1: lies outside the outline"},
        BrokenCase{"base on scenery", "\"pointBase1\": [14, 12]", "\"pointBase1\": [13, 31]",
                   "pointBase1: lies on a scenery block"},
        BrokenCase{"scenery over the whole state", "[[10, 28], [16, 28], [16, 34], [10, 34]]",
                   "[[0, 0], [60, 0], [60, 50], [0, 50]]", "pointBase1: lies on a scenery block"},
        BrokenCase{"a state of no cells", "[[8, 6], [50, 5], [54, 26], [44, 44], [20, 45], [6, 30]]",
                   "[[14, 12], [14.1, 12], [44, 38.1], [44, 38]]", "less than the two bases' cells"}));

class StateMapDirectory : public ::testing::Test {
public:
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    StateMapDirectory()
        : directory(fs::temp_directory_path() / ("hexwest-states-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left, since a stray file could
        // change what the loader finds.
        fs::remove_all(directory);
        fs::create_directories(directory);
        const std::string text = ReadFile(Fixture());
        for (int i = 0; i < game::kStateTypeCount; ++i) {
            const std::string code(game::ToString(static_cast<game::StateType>(i)));
            std::string own = text;
            // Replaces the four characters of "WA" with its quotes, so each copy names the state
            // its file stands for; the loader refuses a file whose name and content disagree.
            own.replace(own.find("\"WA\""), 4, "\"" + code + "\"");
            // The stream is a temporary, so the file is flushed and closed by the end of this
            // statement, before a test reads it.
            std::ofstream(game::StateMapLoader::FileOf(directory, static_cast<game::StateType>(i))) << own;
        }
    }
    ~StateMapDirectory() override { fs::remove_all(directory); }
    fs::path directory;
};

TEST_F(StateMapDirectory, ReadsAllFifteenInStateOrder) {
    std::vector<StateMap> maps;
    std::string error;
    ASSERT_TRUE(game::StateMapLoader::ReadAll(directory, maps, error)) << error;
    ASSERT_EQ(maps.size(), 15u);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(maps[static_cast<size_t>(i)].stateType, static_cast<game::StateType>(i));
}

TEST_F(StateMapDirectory, AMissingFileIsNamed) {
    fs::remove(directory / "NV.json");
    std::vector<StateMap> maps;
    std::string error;
    EXPECT_FALSE(game::StateMapLoader::ReadAll(directory, maps, error));
    EXPECT_EQ(error, (directory / "NV.json").string() + ": not found");
    // The other fourteen files are good, yet none of them is handed out: the result is complete or
    // empty.
    EXPECT_TRUE(maps.empty());
}

TEST_F(StateMapDirectory, AFileDescribingAnotherStateIsRefused) {
    // CA.json is now a valid map in itself, so only the comparison with the state expected under
    // that name can reject it.
    fs::copy_file(directory / "AZ.json", directory / "CA.json", fs::copy_options::overwrite_existing);
    std::vector<StateMap> maps;
    std::string error;
    EXPECT_FALSE(game::StateMapLoader::ReadAll(directory, maps, error));
    EXPECT_EQ(error, (directory / "CA.json").string() + ": stateType: names AZ, expected CA");
}

TEST_F(StateMapDirectory, AFailedLoadLeavesTheCampaignSettingsAsTheyWere) {
    engine::MemoryKeyValueStore store;
    engine::Random random(1);
    game::StateStorage storage(store, random);
    // Two blank entries stand for existing settings; a failed load must leave exactly two, and the
    // good load later replaces them with fifteen.
    storage.stateSettings.resize(2);
    // Opening the stream truncates the file, leaving a lone brace that cannot parse.
    std::ofstream(directory / "WY.json") << "{";
    std::string error;
    EXPECT_FALSE(game::StateMapLoader::Load(directory, {}, storage, error));
    EXPECT_NE(error.find("WY.json"), std::string::npos);
    EXPECT_EQ(storage.stateSettings.size(), 2u);
    // copy_file without an overwrite option reports an error when the target exists, so the broken
    // file has to go first.
    fs::remove(directory / "WY.json");
    fs::copy_file(directory / "WA.json", directory / "WY.json");
    std::string text = ReadFile(directory / "WY.json");
    text.replace(text.find("\"WA\""), 4, "\"WY\"");
    std::ofstream(directory / "WY.json") << text;
    ASSERT_TRUE(game::StateMapLoader::Load(directory, {}, storage, error)) << error;
    ASSERT_EQ(storage.stateSettings.size(), 15u);
    EXPECT_NE(storage.GetStateSettings(game::StateType::OK), nullptr);
}

TEST(StateMapFile, TheShippedMapsAllRead) {
    std::vector<StateMap> maps;
    std::string error;
    EXPECT_TRUE(game::StateMapLoader::ReadAll(RealStates(), maps, error)) << error;
}

TEST(StateTemplateBuild, MakesTheShapeItsBasePointsAndItsBlocksAroundTheOutlinesCentre) {
    engine::ChannelBase::ClearAll();
    StateMap map;
    std::string error;
    ASSERT_TRUE(StateMap::Read(Fixture(), map, error)) << error;
    game::DependencyContainer registry;
    game::StateSettings settings = game::StateMapLoader::SettingsOf(map, {&registry, nullptr});
    EXPECT_EQ(settings.stateType, game::StateType::WA);
    const engine::Vector2 centre = map.Centre();
    // The map's height of 6 is kept, while x and z come from the outline's centre.
    EXPECT_EQ(settings.statePosition, (engine::Vector3{centre.x, 6, centre.y}));

    engine::World world(1);
    engine::GameObject* root = world.Instantiate(settings.statePrefab);
    // The prefab's parts are laid out relative to the outline's centre. Placing the root there
    // brings the base points back to the map's own coordinates, (14, 12) and (44, 38), which the
    // checks below read in world space.
    root->transform().SetLocalPosition(settings.statePosition);
    ASSERT_TRUE(root->CompareTag(game::Tags::State));
    auto* shape = root->GetComponent<engine::PolygonPrismCollider>();
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->isTrigger());
    // The collider keeps its outline relative to the centre, so adding the centre back must give
    // the map's first point.
    EXPECT_EQ(shape->outline().front() + centre, map.outline.front());
    auto* state = root->GetComponent<game::StateLevelObject>();
    ASSERT_TRUE(state && state->PointBase01() && state->PointBase02());
    EXPECT_NEAR(state->PointBase01()->position().x, 14, 1e-4);
    EXPECT_NEAR(state->PointBase01()->position().z, 12, 1e-4);
    EXPECT_NEAR(state->PointBase02()->position().x, 44, 1e-4);
    // Each base faces the other.
    engine::Vector3 towards = state->PointBase02()->position() - state->PointBase01()->position();
    // The dot product of two unit vectors is the cosine of the angle between them; above 0.999
    // means within about 2.6 degrees.
    EXPECT_GT(engine::Vector3::Dot(state->PointBase01()->forward(), towards.normalized()), 0.999f);
    std::vector<game::BlockStateController*> blocks =
        root->GetComponentsInChildren<game::BlockStateController>();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->enviromentType, game::EnviromentType::Water);
    EXPECT_EQ(blocks[0]->dependencyContainerSO, &registry);
    EXPECT_TRUE(blocks[0]->gameObject().CompareTag(game::Tags::BlockState));
    EXPECT_TRUE(blocks[0]->gameObject().GetComponent<engine::PolygonPrismCollider>()->isTrigger());
    EXPECT_GT(blocks[0]->gameObject().GetComponent<engine::PolygonPrismCollider>()->id(), shape->id())
        << "the state's contact comes first";
}

}  // namespace
