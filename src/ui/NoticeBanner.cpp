/*
 * Shows one timed notice on a canvas of its own: Show writes the text and the moment it ends, and
 * Update hides the strip once real time reaches that moment.
 */
#include "ui/NoticeBanner.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/UIBuilder.h"

namespace game {

namespace {
// In front of the stand-in adverts too: a notice about the save matters more than a card.
constexpr int kSortingOrder = 200;
}  // namespace

NoticeBanner* NoticeBanner::Build(UIBuilder& ui) {
    engine::World& w = ui.world();
    engine::GameObject* root = w.CreateObject("NoticeCanvas");
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    auto* banner = root->AddComponent<NoticeBanner>();
    engine::GameObject* strip = ui.Element("Notice", &root->transform(), {0.5f, 0}, {0, 160}, {1000, 200});
    ui.Image(strip, {0.08f, 0.08f, 0.1f, 0.9f}, {}, false);
    banner->label_ = ui.Text(ui.Stretched("Notice Label", &strip->transform()), "", 38);
    banner->container_ = strip;
    // Only the strip sleeps; the root stays active with the banner on it.
    strip->SetActive(false);
    return banner;
}

void NoticeBanner::Show(const std::string& text) {
    // An equal text returns before hideAt_ is touched: shown at 10 s, it goes at 18 s even if
    // asked for again at 15 s. A different text at 15 s replaces it and stays until 23 s.
    if (showing() && label_->text() == text) return;
    label_->SetText(text);
    hideAt_ = world().time().unscaledTimeAsDouble() + kShownSeconds;
    container_->SetActive(true);
}

bool NoticeBanner::showing() const {
    return container_ && container_->activeSelf();
}

const std::string& NoticeBanner::text() const {
    return label_->text();
}

void NoticeBanner::Update() {
    if (showing() && world().time().unscaledTimeAsDouble() >= hideAt_) container_->SetActive(false);
}

}  // namespace game
