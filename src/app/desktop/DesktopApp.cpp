#include "app/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/desktop/BenchLevel.h"
#include "app/desktop/FrameTarget.h"
#include "app/desktop/SdlAudioOut.h"
#include "app/host/AllocationCounter.h"
#include "app/host/GameHost.h"
#include "app/host/GameLoop.h"
#include "app/host/GameView.h"
#include "core/DependencyContainer.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Clock.h"
#include "engine/platform/JsonLinesAnalyticsTransport.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/FileKeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "render/Renderer.h"
#include "scene/Game.h"
#include "units/UnitController.h"

namespace desktop {

struct AudioHolder {
    SdlAudioOut out;
};

namespace {
using Seconds = std::chrono::duration<double>;
constexpr float kVirtualFrame = 1.0f / 60.0f;
// The phone layout the game is made for; wider windows get bars at the sides.
constexpr int kPortraitW = 9, kPortraitH = 16;
// A level of sound content ends within minutes even with nobody playing (the enemy comes for
// the player's base). One that runs this long on the game's clock is stuck on content that
// cannot finish it; the game says so and quits (saving) rather than run for ever.
constexpr double kLevelWatchdogSeconds = 1800;

double Since(std::chrono::steady_clock::time_point t) {
    return Seconds(std::chrono::steady_clock::now() - t).count();
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

bool Virtual(const DesktopApp::Options& o) {
    return !o.screenshot.empty() || o.benchFrames > 0;
}

// The language the system asks for, by the POSIX order: LC_ALL, then LC_MESSAGES (the
// category of a program's texts), then LANG. Empty when none is set.
std::string SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}
}  // namespace

DesktopApp::DesktopApp(Options options) : options_(std::move(options)) {}

DesktopApp::~DesktopApp() {
    // The scene's teardown saves, and may still stop voices on the way out.
    host_.reset();
    engine::AudioSource::SetOutput(nullptr);
    audio_.reset();
    if (context_) {
        view_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool DesktopApp::Open(std::string& error) {
    // A touch screen is read as touches, and never also as the mouse it pretends to be.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // SDL falls back to drawing into memory when it finds no display; a player would be
    // left with a game running where nobody can see it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!Virtual(options_) && (driver.empty() || driver == "offscreen" || driver == "dummy")) {
        error = "no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window_ = SDL_CreateWindow("Hex West", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("OpenGL ES 3 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Virtual runs go as fast as they can; play waits for the display.
    SDL_GL_SetSwapInterval(Virtual(options_) ? 0 : 1);
    view_ = std::make_unique<app::GameView>();
    if (!view_->Init(error)) return false;
    if (!Virtual(options_) && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audio_ = std::make_unique<AudioHolder>();
        std::string audioError;
        if (audio_->out.Open(audioError))
            engine::AudioSource::SetOutput(&audio_->out);
        else
            std::fprintf(stderr, "hexwest: no sound: %s\n", audioError.c_str());
    }
    UpdateSize();
    return true;
}

bool DesktopApp::CreateGame(std::string& error) {
    const bool isVirtual = Virtual(options_);
    host_ = std::make_unique<app::GameHost>();
    std::unique_ptr<engine::KeyValueStore> store;
    if (!options_.prefs.empty() || !isVirtual) {
        // One writer per save: a second window on it plays without saving and says so.
        auto file = std::make_unique<engine::FileKeyValueStore>(
            options_.prefs.empty() ? engine::FileKeyValueStore::DefaultPath() : options_.prefs,
            engine::FileKeyValueStore::Writers::kSoleWriter);
        host_->ShowSaveFailures(*file);
        store = std::move(file);
    } else {
        store = std::make_unique<engine::MemoryKeyValueStore>();
    }
    app::GameHost::Options o;
    o.virtualClock = isVirtual;
    if (options_.seedGiven) o.seed = options_.seed;
    o.content = options_.content;
    o.width = viewW_;
    o.height = viewH_;
    o.sdkChannel = options_.sdkChannel;
    o.privacyAddress = options_.privacyAddress;
    o.locale = SystemLocale();
    o.bot = options_.bot;
    // The benchmark has to get into a level by itself.
    o.menus = options_.benchFrames > 0;
    if (!isVirtual) {
        // A real player's pages open in the browser; runs on the virtual clock only record them.
        urlOpener_ = std::make_unique<engine::DesktopUrlOpener>();
        o.urlOpener = urlOpener_.get();
        const std::filesystem::path prefs =
            options_.prefs.empty() ? engine::FileKeyValueStore::DefaultPath() : options_.prefs;
        o.analytics = [file = prefs.parent_path() / "analytics.jsonl"](const engine::Clock& clock) {
            return std::make_unique<engine::JsonLinesAnalyticsTransport>(file, clock);
        };
    }
    if (!host_->Start(o, std::move(store), error)) return false;
    host_->world().screen().dpiScale = dpi_;
    return true;
}

void DesktopApp::UpdateSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    dpi_ = ww > 0 ? static_cast<float>(drawableW_) / static_cast<float>(ww) : 1.0f;
    if (Virtual(options_)) {
        // Tests need the same pixels whatever the window manager makes of the window.
        viewW_ = options_.width;
        viewH_ = options_.height;
        viewX_ = viewY_ = 0;
    } else {
        viewH_ = std::max(drawableH_, 1);
        viewW_ = std::max(std::min(drawableW_, drawableH_ * kPortraitW / kPortraitH), 1);
        viewX_ = (drawableW_ - viewW_) / 2;
        viewY_ = 0;
    }
    view_->Resize(viewW_, viewH_);
    if (host_ && host_->HasGame()) {
        engine::Screen& screen = host_->world().screen();
        screen.width = viewW_;
        screen.height = viewH_;
        screen.dpiScale = dpi_;
    }
}

void DesktopApp::Pointer(int kind, float x, float y) {
    if (!host_ || !host_->HasGame()) return;
    // Window points (top-left origin) to the game's pixels (bottom-left origin).
    const engine::Vector2 p{x * dpi_ - static_cast<float>(viewX_),
                            static_cast<float>(drawableH_) - y * dpi_ - static_cast<float>(viewY_)};
    host_->world().input().Queue(static_cast<engine::Input::EventKind>(kind), p);
}

bool DesktopApp::PumpEvents() {
    using Kind = engine::Input::EventKind;
    engine::World& world = host_->world();
    app::GameLoop& loop = host_->loop();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                world.Quit();
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                if (!Virtual(options_)) {
                    const Uint8 w = e.window.event;
                    const bool leave = w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED;
                    const bool back = w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED;
                    // Like a phone sent to the background: the game saves and stops until it is back.
                    if ((leave && !loop.away()) || (back && loop.away())) loop.SetAway(leave);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                    !Virtual(options_)) {
                    held_ = true;
                    Pointer(static_cast<int>(Kind::Down), static_cast<float>(e.button.x),
                            static_cast<float>(e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && held_) {
                    held_ = false;
                    Pointer(static_cast<int>(Kind::Up), static_cast<float>(e.button.x),
                            static_cast<float>(e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (held_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    Pointer(static_cast<int>(Kind::Move), static_cast<float>(e.motion.x),
                            static_cast<float>(e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (Virtual(options_)) break;
                // The first finger down is the finger; others are ignored until it lifts.
                if (e.type == SDL_FINGERDOWN && primaryFinger_ == -1) primaryFinger_ = e.tfinger.fingerId;
                if (e.tfinger.fingerId != primaryFinger_) break;
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window_, &ww, &wh);
                const Kind kind = e.type == SDL_FINGERDOWN ? Kind::Down
                                  : e.type == SDL_FINGERUP ? Kind::Up
                                                           : Kind::Move;
                Pointer(static_cast<int>(kind), e.tfinger.x * static_cast<float>(ww),
                        e.tfinger.y * static_cast<float>(wh));
                if (e.type == SDL_FINGERUP) primaryFinger_ = -1;
                break;
            }
            default:
                break;
        }
    }
    return true;
}

void DesktopApp::RenderFrame() {
    view_->Show(host_->game(), ViewportInWindow());
    SDL_GL_SwapWindow(window_);
    if (!firstFrameReported_) {
        firstFrameReported_ = true;
        if (options_.startupTime)
            std::printf("first frame drawn %.0f ms after launch\n", Since(options_.launched) * 1000);
    }
}

app::GameView::Viewport DesktopApp::ViewportInWindow() const {
    return {viewX_, viewY_, drawableW_, drawableH_};
}

int DesktopApp::Play() {
    engine::World& world = host_->world();
    app::GameLoop& loop = host_->loop();
    double inGameSince = -1;
    while (PumpEvents()) {
        if (loop.away()) {
            // The phone would not run a paused game; nor do we, beyond keeping the window drawn.
            SDL_WaitEventTimeout(nullptr, 100);
            RenderFrame();
            continue;
        }
        const double now = Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (!loop.Frame(now)) break;
        const double gameNow = world.time().unscaledTimeAsDouble();
        if (!host_->game().registry().InGame()) {
            inGameSince = -1;
        } else if (inGameSince < 0) {
            inGameSince = gameNow;
        } else if (gameNow - inGameSince > kLevelWatchdogSeconds) {
            std::fprintf(stderr,
                         "hexwest: the level has run for %.0f minutes without an end; the content "
                         "cannot finish it, so the game stops here (progress is saved)\n",
                         kLevelWatchdogSeconds / 60);
            world.Quit();
            return 3;
        }
        RenderFrame();
        if (options_.startupTime) break;
    }
    if (!world.quitting()) world.Quit();
    return 0;
}

void DesktopApp::StepVirtual() {
    engine::World& world = host_->world();
    script_.Feed(world.time().unscaledTimeAsDouble(), world.input(), viewW_, viewH_);
    host_->StepVirtual(kVirtualFrame);
}

int DesktopApp::Screenshot() {
    const long frames = std::lround(options_.at / kVirtualFrame);
    for (long i = 0; i < frames; ++i) {
        if (!PumpEvents()) return 1;
        StepVirtual();
        // Now and then show the run in the window; only the last frame has to be right.
        if (i % 30 == 29) RenderFrame();
    }
    RenderFrame();
    view_->target().Bind();
    glFinish();
    std::string error;
    if (!WritePng(options_.screenshot, view_->target().Read(), error)) {
        std::fprintf(stderr, "hexwest: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: frame at %.2f s (%ld frames), %d draw calls\n", options_.screenshot.c_str(),
                host_->world().time().unscaledTimeAsDouble(), frames, view_->renderer().drawCalls());
    return 0;
}

int DesktopApp::Bench() {
    engine::World& world = host_->world();
    game::Game& game = host_->game();
    game::DependencyContainer& registry = game.registry();
    render::Renderer& renderer = view_->renderer();
    BenchLevel level(game);
    // Into a level as a player gets there (the script, the bot or the menus by themselves),
    // then long enough for both bases to land.
    while (world.time().unscaledTimeAsDouble() < BenchLevel::kStartLimit) {
        if (!PumpEvents()) return 1;
        StepVirtual();
        if (level.Settled()) break;
    }
    if (!registry.InGame()) {
        std::fprintf(stderr, "hexwest: no level started within %.0f s\n", BenchLevel::kStartLimit);
        return 1;
    }
    std::vector<double> cpu, whole, draws, allocations;
    cpu.reserve(static_cast<size_t>(options_.benchFrames));
    whole.reserve(static_cast<size_t>(options_.benchFrames));
    allocations.reserve(static_cast<size_t>(options_.benchFrames));
    size_t instances = 0;
    int alive = 0;
    for (int i = 0; i < options_.benchFrames; ++i) {
        if (!PumpEvents()) return 1;
        if (i % 30 == 0) level.TopUp();
        script_.Feed(world.time().unscaledTimeAsDouble(), world.input(), viewW_, viewH_);
        host_->TickPlayers();
        const long allocationsBefore = app::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        world.Step(kVirtualFrame);
        view_->Prepare(game);
        // Ours: the simulation, the draw lists and the UI's batch (all built in Prepare); the GL
        // calls are left out, since with software GL (Xvfb, CI) they hold the whole raster.
        whole.push_back(Since(start) * 1000);
        cpu.push_back(whole.back() - renderer.uiBuildSeconds() * 1000);
        view_->Draw(game);
        allocations.push_back(static_cast<double>(app::AllocationCount() - allocationsBefore));
        view_->Present(ViewportInWindow());
        SDL_GL_SwapWindow(window_);
        draws.push_back(renderer.drawCalls());
        instances = std::max(instances, renderer.instanceCount());
        host_->AdvanceClock(kVirtualFrame);
    }
    if (const auto* units = registry.UnitControllers())
        for (const game::UnitController* u : *units)
            if (u && u->IsBusy()) ++alive;
    int cells = 0, mapCells = 0;
    if (game::HexGrid* grid = registry.HexGrid())
        for (const game::HexCell* c : grid->cells()) {
            ++cells;
            if (!c->IsEmpty()) ++mapCells;
        }
    std::printf(
        "frames: %d\ncells: %d (%d in the state)\nunits at the end: %d\ninstances (most): %zu\n"
        "cpu ms per frame (simulation + draw lists): median %.3f, p95 %.3f, max %.3f\n"
        "cpu ms per frame (simulation + draw lists + UI build): median %.3f, p95 %.3f, "
        "max %.3f\n"
        "heap allocations per frame: median %.0f, mean %.1f, p95 %.0f, max %.0f\n"
        "draw calls: median %.0f, max %.0f (3D + UI)\n",
        options_.benchFrames, cells, mapCells, alive, instances, Percentile(cpu, 0.5), Percentile(cpu, 0.95),
        Percentile(cpu, 1.0), Percentile(whole, 0.5), Percentile(whole, 0.95), Percentile(whole, 1.0),
        Percentile(allocations, 0.5), Mean(allocations), Percentile(allocations, 0.95),
        Percentile(allocations, 1.0), Percentile(draws, 0.5), Percentile(draws, 1.0));
    return 0;
}

bool DesktopApp::CheckFiles(std::string& error) const {
    if (Virtual(options_) && options_.prefs.empty()) return true;
    const std::filesystem::path prefs =
        options_.prefs.empty() ? engine::FileKeyValueStore::DefaultPath() : options_.prefs;
    // A folder, a FIFO or a device named by mistake is the user's, not a file to replace. The
    // analytics beside it are not checked: without them the game plays on (see
    // JsonLinesAnalyticsTransport).
    if (std::string kind = engine::AtomicFile::NotAFile(prefs); !kind.empty()) {
        error = prefs.string() + ": " + kind + "; the game needs a file there (left it as it is)";
        return false;
    }
    return true;
}

int DesktopApp::Run() {
    std::string error;
    if (!CheckFiles(error)) {
        std::fprintf(stderr, "hexwest: %s\n", error.c_str());
        return 2;
    }
    // No window is a failure to run, not a misuse: 1, as for any other run that fails.
    if (!Open(error)) {
        std::fprintf(stderr, "hexwest: %s\n", error.c_str());
        return 1;
    }
    if (!CreateGame(error)) {
        std::fprintf(stderr, "hexwest: %s\n", error.c_str());
        return 2;
    }
    if (!options_.script.empty() && !script_.Load(options_.script, error)) {
        std::fprintf(stderr, "hexwest: %s\n", error.c_str());
        return 2;
    }
    if (!options_.screenshot.empty()) return Screenshot();
    if (options_.benchFrames > 0) return Bench();
    return Play();
}

}  // namespace desktop
