#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/BenchLevel.h"
#include "app/host/AllocationCounter.h"
#include "app/players/MenuPlayer.h"
#include "core/DependencyContainer.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Text.h"
#include "render/scene/CameraMatrices.h"
#include "render/scene/DrawList.h"
#include "render/scene/ModelLibrary.h"
#include "render/ui/UiBuilder.h"
#include "scene/Game.h"
#include "scene/GameScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Under AddressSanitizer every routine frame comes from the heap (so a freed one is still
// caught), and the game's count says nothing about a real build's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRoutinesFromHeap = true;
#else
constexpr bool kRoutinesFromHeap = false;
#endif
constexpr int kWidth = 540, kHeight = 960;

std::filesystem::path ContentDirectory() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "content";
}

// The desktop frame without its GL calls, headless: the game's frame, the 3D draw list and
// the overlay's batch, on the level the frame benchmark plays. Every heap allocation the
// process makes is counted (the simulator's operator new), so what a frame shows here is
// what the game, the draw list and the overlay allocate between them.
struct DesktopFrame {
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock{engine::Clock::TimePoint(std::chrono::seconds(1704067200))};
    std::unique_ptr<game::Game> game;
    std::unique_ptr<players::MenuPlayer> menus;
    render::ModelLibrary library;
    render::DrawList list{library};
    render::UiBuilder ui;

    bool Create(std::string& error) {
        game::Game::Options options;
        options.seed = 1;
        options.contentDirectory = ContentDirectory();
        options.store = &store;
        options.clock = &clock;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        options.sdkChannel = 1;
        game = game::Game::Create(options, error);
        if (!game) return false;
        menus = std::make_unique<players::MenuPlayer>(*game);
        return ui.Init(error);
    }
    engine::World& world() { return game->world(); }
    void Players() { menus->Tick(); }
    // What the benchmark times: the world's frame, then the CPU half of the drawing. Returns
    // the allocations of the drawing alone.
    long Frame() {
        world().Step(kFrame);
        const long before = app::AllocationCount();
        if (const engine::Camera* camera = game->scene().camera)
            list.Build(world(), render::CameraMatrices::Of(*camera, kWidth, kHeight));
        ui.Build(world(), kWidth, kHeight);
        const long drawing = app::AllocationCount() - before;
        clock.Advance(std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
            std::chrono::duration<double>(kFrame)));
        return drawing;
    }
};

long Median(std::vector<long> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string List(const std::vector<long>& v) {
    std::string out;
    for (long n : v) out += std::to_string(n) + " ";
    return out;
}

// One level for every test here: getting into it is most of the run.
class SteadyFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frame_ = std::make_unique<DesktopFrame>();
        if (!frame_->Create(error_)) return;
        level_ = std::make_unique<desktop::BenchLevel>(*frame_->game);
        engine::World& world = frame_->world();
        while (world.time().unscaledTimeAsDouble() < desktop::BenchLevel::kStartLimit && !level_->Settled()) {
            frame_->Players();
            frame_->Frame();
        }
        // The crowd comes in and the pools grow to it: that is the level starting, not its
        // frames.
        for (int i = 0; i < 240; ++i) Next(i);
    }
    static void TearDownTestSuite() {
        level_.reset();
        frame_.reset();
    }
    void SetUp() override {
        if (!frame_->game) FAIL() << error_;
        // Only the fonts may be missing on a machine that builds the desktop game.
        if (!level_) GTEST_SKIP() << error_;
        ASSERT_TRUE(frame_->game->registry().InGame()) << "no level came up";
    }
    // A frame as the benchmark plays it: the crowd topped up now and then, the players'
    // turn, then the frame. Returns the drawing's allocations.
    static long Next(int i) {
        if (i % 30 == 0) level_->TopUp();
        frame_->Players();
        return frame_->Frame();
    }

    static inline std::unique_ptr<DesktopFrame> frame_;
    static inline std::unique_ptr<desktop::BenchLevel> level_;
    static inline std::string error_;
};

TEST_F(SteadyFrame, AllocatesAtMostTenTimesAFrameWithTheHudAndTwoHundredUnits) {
    constexpr int kFrames = 300;
    std::vector<long> whole, drawing;
    whole.reserve(kFrames);
    drawing.reserve(kFrames);
    long total = 0;
    for (int i = 0; i < kFrames; ++i) {
        const long before = app::AllocationCount();
        drawing.push_back(Next(i));
        whole.push_back(app::AllocationCount() - before);
        total += whole.back();
    }
    ASSERT_TRUE(frame_->game->registry().InGame()) << "the level ended while it was measured";
    // Pools only grow, so a frame that meets a new bullet or a new label pays for it once;
    // the rest of the frames pay for nothing but what the game itself asks for.
    EXPECT_EQ(Median(drawing), 0) << List(drawing);
    if (kRoutinesFromHeap) GTEST_SKIP() << "routine frames come from the heap in this build";
    EXPECT_LE(Median(whole), 10) << List(whole);
    EXPECT_LE(static_cast<double>(total) / kFrames, 10.0) << List(whole);
}

TEST_F(SteadyFrame, DrawingTheSameSceneAgainOrWithNewNumbersAllocatesNothing) {
    Next(1);
    DesktopFrame& d = *frame_;
    const auto drawOnly = [&d] {
        const long before = app::AllocationCount();
        if (const engine::Camera* camera = d.game->scene().camera)
            d.list.Build(d.world(), render::CameraMatrices::Of(*camera, kWidth, kHeight));
        d.ui.Build(d.world(), kWidth, kHeight);
        return app::AllocationCount() - before;
    };
    drawOnly();
    EXPECT_EQ(drawOnly(), 0);
    EXPECT_GT(d.ui.batch().quadCount(), 100u);

    // Every label of the HUD changes its digits, as the counters do while a level runs: each
    // is laid out again into the storage its last layout left.
    std::vector<engine::Text*> texts;
    for (const auto& object : d.world().objects())
        if (auto* text = object->GetComponent<engine::Text>(); text && object->activeInHierarchy())
            texts.push_back(text);
    ASSERT_FALSE(texts.empty());
    std::vector<std::string> shown, changed;
    for (engine::Text* text : texts) {
        shown.push_back(text->text());
        std::string s = text->text();
        for (char& c : s)
            if (c >= '0' && c <= '8') ++c;
        changed.push_back(std::move(s));
    }
    const engine::Color opaque = texts.front()->color;
    engine::Color faded = opaque;
    faded.a *= 0.5f;
    const auto show = [&texts](const std::vector<std::string>& what, engine::Color first) {
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetText(what[i]);
        texts.front()->color = first;
    };
    // Once through, so the digits not seen yet are baked into the atlas and the kept
    // buffers have grown to both forms (work a run does once), and back.
    show(changed, faded);
    drawOnly();
    show(shown, opaque);
    drawOnly();
    const size_t quads = d.ui.batch().quadCount();
    show(changed, faded);
    EXPECT_EQ(drawOnly(), 0);
    EXPECT_EQ(d.ui.batch().quadCount(), quads);
}

}  // namespace
