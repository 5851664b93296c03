#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/Country.h"
#include "progression/PlayerStorage.h"
#include "progression/State.h"
#include "progression/StateStorage.h"
#include "scene/TestWorld.h"
#include "services/StandInJSBridge.h"
#include "ui/Contrast.h"
#include "ui/InfoBarController.h"
#include "ui/MainPanelController.h"
#include "ui/PauseMenuController.h"
#include "ui/ResultPanelController.h"
#include "ui/UIController.h"

// Over the laid-out canvas, as the renderer walks it: every text a player can see stands
// clear of every other, and where it lies on the canvas's own plates and buttons its
// letters read on them.
namespace {
using engine::Color;
using engine::Vector2;
using game::Contrast;

// Roughly where a text's letters fall inside its box: the layout's advance is a little
// over half the size for Latin letters (seven tenths in bold capitals, as the headlines
// measure on screen) and the full size for CJK ones.
engine::UIRect InkBox(const engine::Text& text, const engine::RectTransform& rect, bool& overflows) {
    const engine::UIRect r = rect.CanvasRect();
    const Vector2 scale = rect.CanvasScale();
    const std::string visible = text.visibleText();
    float advance = 0;
    for (size_t i = 0; i < visible.size();) {
        const auto c = static_cast<unsigned char>(visible[i]);
        const size_t bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        advance += bytes >= 3 ? 1.0f : text.bold ? 0.7f : 0.62f;
        i += bytes;
    }
    const float size = text.fontSize * scale.y;
    float width = advance * size;
    int lines = 1;
    if (width > r.size.x && r.size.x > 0) {
        lines = static_cast<int>(std::ceil(width / r.size.x));
        width = r.size.x;
    }
    const float height = std::min(size * 1.15f * static_cast<float>(lines), std::max(r.size.y, size));
    // Wrapped onto more lines than its box holds, the text runs out of it.
    overflows = lines > 1 && size * 1.15f * static_cast<float>(lines) > r.size.y + 2;
    const int a = static_cast<int>(text.alignment);
    const int column = a % 3, row = a / 3;
    const float x = column == 0 ? r.min.x : column == 1 ? r.center().x - width * 0.5f : r.max().x - width;
    const float y = row == 2 ? r.min.y : row == 1 ? r.center().y - height * 0.5f : r.max().y - height;
    return {{x, y}, {width, height}};
}

bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
    // A few units of slack: the estimate is not the font.
    constexpr float kSlack = 2;
    return a.min.x + kSlack < b.max().x && b.min.x + kSlack < a.max().x && a.min.y + kSlack < b.max().y &&
           b.min.y + kSlack < a.max().y;
}

struct Drawn {
    const engine::Text* text = nullptr;
    const engine::Image* image = nullptr;
    engine::UIRect box;
    std::string name;
    bool overflows = false;
};

// The canvas in the renderer's order: an object's images, then its texts, then its children.
void Walk(const engine::GameObject& object, std::vector<Drawn>& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        for (const auto& c : object.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<const engine::Image*>(c.get()); image && image->color.a > 0.01f)
                out.push_back({nullptr, image, rect->CanvasRect(), object.name()});
            if (auto* text = dynamic_cast<const engine::Text*>(c.get());
                text && !text->visibleText().empty() && text->color.a > 0.01f) {
                bool overflows = false;
                out.push_back({text, nullptr, InkBox(*text, *rect, overflows), object.name(), overflows});
            }
        }
    }
    for (const engine::Transform* child : object.transform().children()) Walk(child->gameObject(), out);
}

std::vector<Drawn> Canvas(scene_test::TestWorld& t) {
    std::vector<Drawn> all;
    for (engine::Canvas* c : t.world().drawables().canvases.InCreationOrder())
        if (c->isActiveAndEnabled()) Walk(c->gameObject(), all);
    return all;
}

// Plates, buttons and bars count as what a text stands on; pictures (flags, coins) do not.
bool Backing(const engine::Image& image) {
    static const std::set<std::string> plates{"", "panel", "pill", "button", "bar"};
    return plates.count(image.sprite) > 0;
}

void ExpectReadable(scene_test::TestWorld& t, const std::string& moment) {
    const std::vector<Drawn> drawn = Canvas(t);
    std::vector<size_t> texts;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].text) texts.push_back(i);
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const Drawn& p = drawn[texts[a]];
            const Drawn& q = drawn[texts[b]];
            // A plate drawn over one of them, covering it whole, hides it (a popup over a menu).
            auto covered = [&](size_t index) {
                for (size_t k = index + 1; k < drawn.size(); ++k)
                    if (drawn[k].image && drawn[k].image->color.a > 0.9f && Backing(*drawn[k].image) &&
                        drawn[k].box.Contains(drawn[index].box.min) &&
                        drawn[k].box.Contains(drawn[index].box.max()))
                        return true;
                return false;
            };
            if (Overlap(p.box, q.box) && !covered(texts[a]) && !covered(texts[b]))
                ADD_FAILURE() << moment << ": \"" << p.text->visibleText() << "\" (" << p.name
                              << ") runs into \"" << q.text->visibleText() << "\" (" << q.name << ")";
        }
    // Pictures (a faction's icon, a flag) keep apart too, unless one is part of the other.
    for (size_t a = 0; a < drawn.size(); ++a)
        for (size_t b = a + 1; b < drawn.size(); ++b) {
            const Drawn& p = drawn[a];
            const Drawn& q = drawn[b];
            const bool pictureP = p.image && !Backing(*p.image) && p.image->color.a >= 0.5f;
            const bool pictureQ = q.image && !Backing(*q.image) && q.image->color.a >= 0.5f;
            // Two pictures, or a picture and a text.
            if (!(pictureP && (pictureQ || q.text)) && !(pictureQ && p.text)) continue;
            // A popup's shade between them puts the later one on a layer of its own.
            bool shaded = false;
            for (size_t k = a + 1; k < b && !shaded; ++k)
                shaded = drawn[k].image && Backing(*drawn[k].image) && drawn[k].image->color.a >= 0.5f &&
                         drawn[k].box.Contains(p.box.min) && drawn[k].box.Contains(p.box.max());
            if (shaded) continue;
            const engine::Transform& pt = p.image ? p.image->transform() : p.text->transform();
            const engine::Transform& qt = q.image ? q.image->transform() : q.text->transform();
            if (pt.IsChildOf(&qt) || qt.IsChildOf(&pt)) continue;
            if (Overlap(p.box, q.box))
                ADD_FAILURE() << moment << ": " << p.name << " ("
                              << (p.image ? p.image->sprite : p.text->visibleText()) << ") and " << q.name
                              << " (" << (q.image ? q.image->sprite : q.text->visibleText())
                              << ") cover each other";
        }
    for (size_t index : texts) {
        const Drawn& d = drawn[index];
        EXPECT_FALSE(d.overflows) << moment << ": \"" << d.text->visibleText() << "\" (" << d.name
                                  << ") does not fit its box";
        // What lies under the middle of the letters, blended in drawing order.
        // Whatever shows through the plates could be as dark or as light as can be: both
        // must read.
        Color overBlack = Color::black(), overWhite = Color::white();
        float cover = 0;
        for (size_t k = 0; k < index; ++k) {
            const Drawn& behind = drawn[k];
            if (!behind.image || !Backing(*behind.image) || !behind.box.Contains(d.box.center())) continue;
            overBlack = Contrast::Over(behind.image->color, overBlack);
            overWhite = Contrast::Over(behind.image->color, overWhite);
            cover = cover + (1 - cover) * behind.image->color.a;
        }
        // Over the 3D scene the pictures decide (the screenshot checks measure those).
        if (cover < 0.8f) continue;
        for (const engine::TextRun& run : d.text->runs()) {
            if (run.text.find_first_not_of(' ') == std::string::npos) continue;
            for (Color under : {overBlack, overWhite})
                EXPECT_GE(Contrast::Ratio(run.color, under), Contrast::kReadable)
                    << moment << ": \"" << run.text << "\" in " << d.name << " on rgb(" << under.r << ", "
                    << under.g << ", " << under.b << ")";
        }
    }
}

struct Screen {
    int width, height;
    friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }
};

struct Locale {
    const char* name;
    friend void PrintTo(const Locale& l, std::ostream* os) { *os << l.name; }
};

// Each screen in each language: the Chinese words are shorter but twice as wide a letter.
class ReadableCanvas : public ::testing::TestWithParam<std::tuple<Screen, Locale>> {
public:
    ReadableCanvas()
        : t(2, true, std::get<0>(GetParam()).width, std::get<0>(GetParam()).height, 1,
            {nullptr, std::get<1>(GetParam()).name}) {}
    scene_test::TestWorld t;
};

TEST_P(ReadableCanvas, MenusReadAndNoTwoTextsMeet) {
    t.advance(1);
    ExpectReadable(t, "promo");
    t.advance(3);
    ExpectReadable(t, "main panel, new player");
    // A player who holds a single state: a thin share beside wide ones.
    game::Country& country = t.game->stateStorage().Country();
    if (game::State* state = country.GetState(game::StateType::WA))
        state->SetGrouping(game::GroupingType::Union);
    t.scene().mainPanel->Show();
    t.advance(1);
    ExpectReadable(t, "main panel, one state won");
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Store);
    t.advance(1);
    ExpectReadable(t, "store");
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::PU_RateUs);
    t.advance(1);
    ExpectReadable(t, "rate-us popup");
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
    t.advance(1);
    ASSERT_TRUE(t.Tap(t.scene().infoBar->settingsButton));
    t.advance(1);
    ExpectReadable(t, "settings");
}

TEST_P(ReadableCanvas, ALevelAndItsResultReadAndNoTwoTextsMeet) {
    ASSERT_TRUE(t.PlayFromMenu());
    t.advance(8);
    ExpectReadable(t, "level");
    ASSERT_TRUE(t.Tap(t.scene().pauseMenu->buttonPause));
    ExpectReadable(t, "pause menu");
    ASSERT_TRUE(t.Tap(t.scene().pauseMenu->buttonResume));
    game::GameManager::LevelFinishAction.Raise(game::LevelResult::Lose);
    t.advance(2);
    ExpectReadable(t, "result, lost");
    t.game->sdk().DismissInterstitial();
    t.advance(0.5);
    ASSERT_TRUE(t.Tap(t.scene().resultPanel->backButton));
    t.advance(1);
    ExpectReadable(t, "rewarded video");
    t.game->sdk().Skip();
    t.advance(0.5);
    game::GameManager::LevelFinishAction.Raise(game::LevelResult::Win);
    t.advance(2);
    t.game->sdk().DismissInterstitial();
    t.advance(0.5);
    ExpectReadable(t, "result, won");
}

TEST_P(ReadableCanvas, TheCampaignsEndingReads) {
    t.advance(4);
    t.WinAllButTheNextState();
    ASSERT_TRUE(t.Tap(t.scene().mainPanel->eventTriggerPlay));
    t.advance(6);
    game::GameManager::LevelFinishAction.Raise(game::LevelResult::Win);
    t.advance(2);
    ExpectReadable(t, "ending");
}

INSTANTIATE_TEST_SUITE_P(Portrait, ReadableCanvas,
                         ::testing::Combine(::testing::Values(Screen{1080, 1920}, Screen{540, 960},
                                                              Screen{360, 780}, Screen{768, 1024}),
                                            ::testing::Values(Locale{"en_US.UTF-8"}, Locale{"zh_CN.UTF-8"})),
                         [](const auto& info) {
                             const Screen& s = std::get<0>(info.param);
                             return std::to_string(s.width) + "x" + std::to_string(s.height) + "_" +
                                    std::string(std::get<1>(info.param).name, 2);
                         });

}  // namespace
