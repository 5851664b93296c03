#include "app/web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "app/desktop/FrameTarget.h"
#include "app/host/GameHost.h"
#include "app/host/GameLoop.h"
#include "app/host/GameView.h"
#include "app/web/LocalStorageKeyValueStore.h"
#include "app/web/WebAudioOut.h"
#include "app/web/WebServices.h"
#include "bases/BaseController.h"
#include "board/PedestalController.h"
#include "board/UnitPedestal.h"
#include "core/DependencyContainer.h"
#include "core/Tags.h"
#include "effects/VibrationController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventArea.h"
#include "engine/ui/RectTransform.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "render/Renderer.h"
#include "scene/Game.h"
#include "ui/InfoBarController.h"
#include "ui/MainPanelController.h"
#include "ui/PromoPanelController.h"
#include "units/UnitController.h"

// JavaScript inside: clang-format would break it.
// clang-format off
EM_JS(void, hw_notice, (const char* text), {
    if (Module.hexwestNotice) Module.hexwestNotice(UTF8ToString(text));
    console.warn("hexwest: " + UTF8ToString(text));
});
// The hook is optional. Render calls this after the first Present, so a picture is already there
// when the page hears of it.
EM_JS(void, hw_first_frame, (), {
    if (Module.hexwestFirstFrame) Module.hexwestFirstFrame();
});
// clang-format on

namespace web {

namespace {
// The desktop's virtual frame: test frames and records match its screenshots.
constexpr float kVirtualFrame = 1.0f / 60.0f;
constexpr float kRayLength = 500.0f;

// A point needs a positive z as well as x and y within the picture; the borders count, so x equal
// to the width passes.
bool OnScreen(engine::Vector3 s, const engine::Screen& screen) {
    return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(screen.width) &&
           s.y <= static_cast<float>(screen.height);
}

bool Shown(const engine::Transform* t) {
    return t && t->gameObject().activeInHierarchy();
}

// A screen point (bottom-left origin, pixels) as fractions of the canvas from its top-left.
nlohmann::json Fraction(engine::Vector2 p, const engine::Screen& screen) {
    // Both axes are scaled and y is flipped: on a 540 by 960 screen the point (270, 240) gives
    // [0.5, 0.75].
    return {p.x / static_cast<float>(screen.width), 1.0f - p.y / static_cast<float>(screen.height)};
}

// The middle of a shown UI control, as fractions of the canvas.
nlohmann::json ControlCentre(const engine::GameObject* control, const engine::Screen& screen) {
    // Missing and hidden controls both give JSON null, which State writes out as it is.
    if (!control || !control->activeInHierarchy()) return nullptr;
    const engine::Canvas* canvas = engine::Canvas::Of(*control);
    const auto* rect = control->GetComponent<engine::RectTransform>();
    if (!canvas || !rect) return nullptr;
    const engine::UIRect r = rect->CanvasRect();
    return Fraction(canvas->CanvasToScreen({r.min.x + r.size.x * 0.5f, r.min.y + r.size.y * 0.5f}), screen);
}

// The first shown object of that name under `root`, depth first.
const engine::GameObject* FindShown(const engine::Transform* root, const std::string& name) {
    // A hidden object ends the search of its whole branch, as nothing below it is shown either.
    if (!root || !root->gameObject().activeInHierarchy()) return nullptr;
    if (root->gameObject().name() == name) return &root->gameObject();
    for (const engine::Transform* child : root->children())
        if (const engine::GameObject* found = FindShown(child, name)) return found;
    return nullptr;
}

// Where a finger would press to pick up a figure on the board, if one can be seen.
std::optional<engine::Vector2> FigureOnBoard(game::Game& game) {
    game::PedestalController* board = game.scene().board;
    engine::Camera* camera = game.scene().camera;
    if (!board || !camera || !board->gameObject().activeInHierarchy()) return std::nullopt;
    for (const auto& [point, unit] : board->PointsAvailable()) {
        // Points without a unit, or whose unit is not busy, offer nothing to pick up.
        if (!unit || !unit->IsBusy()) continue;
        engine::Collider* collider = unit->Collider();
        if (!collider || !collider->isActiveAndEnabled()) continue;
        const engine::Vector3 s = camera->WorldToScreenPoint(collider->bounds().center());
        if (!OnScreen(s, game.world().screen())) continue;
        // Being on screen is not enough: the ray through the point must hit this figure's own
        // collider first. When something else is in front, the next figure is tried. The layers in
        // layerIgnore are masked out of the ray.
        engine::RaycastHit hit;
        if (game.world().physics().Raycast(camera->ScreenPointToRay(s), kRayLength, ~board->layerIgnore,
                                           hit) &&
            hit.collider == collider)
            return engine::Vector2{s.x, s.y};
    }
    return std::nullopt;
}

// A map cell next to the player's base that a dropped figure would land on.
std::optional<engine::Vector2> CellNearOwnBase(game::Game& game) {
    game::BaseController* own = game.registry().UnionBase();
    game::HexGrid* grid = game.scene().hexGrid;
    engine::Camera* camera = game.scene().camera;
    game::PedestalController* board = game.scene().board;
    if (!own || !grid || !camera || !board) return std::nullopt;
    std::vector<std::pair<float, game::HexCell*>> cells;
    for (game::HexCell* cell : grid->cells())
        if (!cell->IsEmpty() && !cell->IsEnviroment())
            cells.emplace_back(
                engine::Vector3::Distance(cell->transform().position(), own->transform().position()), cell);
    // Compares distances only, never the pointers, and the stable sort leaves equally distant
    // cells in grid order, so ties do not depend on memory addresses.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, cell] : cells) {
        const engine::Vector3 s = camera->WorldToScreenPoint(cell->transform().position());
        if (!OnScreen(s, game.world().screen())) continue;
        engine::RaycastHit hit;
        if (!game.world().physics().Raycast(camera->ScreenPointToRay(s), kRayLength, ~board->layerIgnore,
                                            hit))
            continue;
        // Any collider tagged as a cell will do, even if it belongs to a neighbour of the cell
        // that was projected; a ray that meets something else first moves on to the next nearest
        // cell.
        if (hit.collider->gameObject().CompareTag(game::Tags::Cell)) return engine::Vector2{s.x, s.y};
    }
    return std::nullopt;
}
}  // namespace

// Only stores the options and the size. The work that can fail waits for Start, which can report
// an error.
WebApp::WebApp(Options options) : options_(std::move(options)) {
    width_ = options_.width;
    height_ = options_.height;
}

WebApp::~WebApp() {
    host_.reset();
    engine::AudioSource::SetOutput(nullptr);
    game::VibrationController::Init(nullptr);
}

bool WebApp::Start(std::string& error) {
    view_ = std::make_unique<app::GameView>();
    if (!view_->Init(error)) return false;
    view_->Resize(width_, height_);
    CreateGame(error);
    return host_ != nullptr;
}

void WebApp::CreateGame(std::string& error) {
    const bool test = options_.test;
    std::unique_ptr<engine::KeyValueStore> store;
    if (options_.memory) {
        store = std::make_unique<engine::MemoryKeyValueStore>();
    } else {
        // Said in the player's language once the game (and its table of texts) is up.
        auto local = std::make_unique<LocalStorageKeyValueStore>([this](const std::string& text) {
            const bool elsewhere = text == LocalStorageKeyValueStore::kOpenElsewhere;
            Notice(Said(elsewhere ? "notice.savedInOtherTab" : "notice.cannotSave", text));
        });
        localStore_ = local.get();
        store = std::move(local);
    }
    app::GameHost::Options o;
    o.virtualClock = test;
    if (options_.seedGiven) o.seed = options_.seed;
    o.content = "/content";
    o.width = width_;
    o.height = height_;
    o.sdkChannel = options_.sdkChannel;
    o.privacyAddress = options_.privacyAddress;
    o.locale = options_.locale;
    // Test runs too: the browser test watches window.open.
    urlOpener_ = std::make_unique<WebUrlOpener>();
    o.urlOpener = urlOpener_.get();
    if (!test)
        o.analytics = [](const engine::Clock&) { return std::make_unique<ConsoleAnalyticsTransport>(); };
    o.bot = options_.bot;
    host_ = std::make_unique<app::GameHost>();
    if (!host_->Start(o, std::move(store), error)) {
        host_.reset();
        return;
    }
    // A link can carry "&memory" as easily as a test can: a player must not lose a
    // session's wins to it without a word.
    if (options_.memory) Notice(Said("notice.memoryOnly", kNotSaved));
    if (!test) {
        audio_ = std::make_unique<WebAudioOut>();
        engine::AudioSource::SetOutput(audio_.get());
        vibrator_ = std::make_unique<WebVibrator>();
        game::VibrationController::Init(vibrator_.get());
    }
}

void WebApp::Render() {
    // The canvas is the game's own size: the page letterboxes it, so nothing is scaled here.
    // A picture like the one on the canvas is not drawn again (a menu at rest, a paused level).
    view_->Prepare(host_->game());
    const uint64_t signature = view_->renderer().Signature();
    if (firstFrameDrawn_ && signature == shown_) return;
    shown_ = signature;
    view_->Draw(host_->game());
    view_->Present({0, 0, width_, height_});
    ++framesDrawn_;
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        hw_first_frame();
    }
}

void WebApp::Frame(double now) {
    if (!host_ || options_.test) return;
    if (host_->loop().away()) return;
    host_->loop().Frame(now / 1000.0);
    Render();
}

void WebApp::Advance(double seconds) {
    if (!host_ || !options_.test) return;
    const long frames = std::lround(seconds / kVirtualFrame);
    for (long i = 0; i < frames; ++i) host_->StepVirtual(kVirtualFrame);
    Render();
}

void WebApp::Pointer(int kind, float x, float y) {
    if (!host_ || kind < 0 || kind > 2) return;
    // Canvas pixels (top-left origin) to the game's (bottom-left origin).
    host_->world().input().Queue(static_cast<engine::Input::EventKind>(kind),
                                 engine::Vector2{x, static_cast<float>(height_) - y});
}

void WebApp::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    if (view_) view_->Resize(width_, height_);
    if (host_) {
        host_->world().screen().width = width_;
        host_->world().screen().height = height_;
    }
}

void WebApp::SetAway(bool away) {
    if (!host_) return;
    host_->loop().SetAway(away);
    // The tab may never come back (pagehide before closing): whatever is in memory goes out now.
    if (away) host_->store().Save();
}

void WebApp::HandOver() {
    if (host_ && localStore_) localStore_->HandOver();
}

std::string WebApp::Said(const char* key, const std::string& untranslated) const {
    return host_ ? host_->game().content().strings.Get(key) : untranslated;
}

void WebApp::Notice(const std::string& text) {
    hw_notice(text.c_str());
}

// {"time": s, "inGame": b, "mainPanel": b, "promo": b, "play": [fx, fy] | null, "privacy": [fx, fy] | null,
//  "storeButton": [fx, fy] | null, "settingsButton": [fx, fy] | null, "figure": [fx, fy] | null,
//  "mapCell": [fx, fy] | null, "unionUnits": n, "units": n (both sides), "mission": n, "store": {key: value}}
// Points are fractions of the canvas from its top-left corner.
std::string WebApp::State() const {
    nlohmann::json s;
    if (!host_) return "null";
    game::Game& game = host_->game();
    const engine::Screen& screen = game.world().screen();
    s["time"] = game.world().time().unscaledTimeAsDouble();
    s["inGame"] = game.registry().InGame();
    s["width"] = width_;
    s["height"] = height_;
    s["framesDrawn"] = framesDrawn_;
    game::MainPanelController* main = game.scene().mainPanel;
    s["mainPanel"] = main && Shown(main->panelContainer);
    s["promo"] = game.scene().promoPanel && Shown(game.scene().promoPanel->panelContainer);
    s["play"] = main && main->eventTriggerPlay ? ControlCentre(&main->eventTriggerPlay->gameObject(), screen)
                                               : nlohmann::json(nullptr);
    s["privacy"] =
        main ? ControlCentre(FindShown(main->panelContainer, "Privacy"), screen) : nlohmann::json(nullptr);
    s["storeButton"] = main && main->buttonStore ? ControlCentre(&main->buttonStore->gameObject(), screen)
                                                 : nlohmann::json(nullptr);
    const game::InfoBarController* bar = game.scene().infoBar;
    s["settingsButton"] = bar && bar->settingsButton
                              ? ControlCentre(&bar->settingsButton->gameObject(), screen)
                              : nlohmann::json(nullptr);
    const auto figure = FigureOnBoard(game);
    s["figure"] = figure ? Fraction(*figure, screen) : nlohmann::json(nullptr);
    const auto cell = game.registry().InGame() ? CellNearOwnBase(game) : std::nullopt;
    s["mapCell"] = cell ? Fraction(*cell, screen) : nlohmann::json(nullptr);
    int union_ = 0, all = 0;
    if (const auto* units = game.registry().UnitControllers())
        for (const game::UnitController* u : *units) {
            if (!u || !u->IsBusy()) continue;
            ++all;
            if (u->groupingType == game::GroupingType::Union) ++union_;
        }
    s["unionUnits"] = union_;
    s["units"] = all;
    s["mission"] = game.playerStorage().ConcretePlayer().PlayerCurrentMission();
    nlohmann::json stored = nlohmann::json::object();
    for (const char* key : {"_playerSave_SW", "_countrySave"})
        if (host_->store().HasKey(key)) stored[key] = host_->store().GetString(key);
    s["store"] = stored;
    s["language"] = std::string(ToString(game.content().strings.CurrentLanguage()));
    return s.dump();
}

desktop::Picture WebApp::ReadFrame() const {
    return view_ ? view_->target().Read() : desktop::Picture{};
}

}  // namespace web
