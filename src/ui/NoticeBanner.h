#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIBuilder;

// A strip near the bottom of the screen, in front of every panel, for what the player has to
// know but need not answer: progress that cannot be saved, a second window on the same save.
// It never takes the pointer, so the game goes on underneath, and it goes after a while of
// real time (a paused game still counts it down).
class NoticeBanner : public engine::Component {
public:
    static constexpr double kShownSeconds = 8;

    // On a canvas of its own, built hidden.
    static NoticeBanner* Build(UIBuilder& ui);

    // Shows `text` for kShownSeconds. While the same text shows, it is left as it is: a burst
    // of failures is one notice, and the next one after it has gone is another.
    void Show(const std::string& text);
    bool showing() const;
    const std::string& text() const;

    void Update() override;

private:
    engine::GameObject* container_ = nullptr;
    engine::Text* label_ = nullptr;
    double hideAt_ = 0;
};

}  // namespace game
