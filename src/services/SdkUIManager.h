#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// Ties the menu's service controls to the phone services: the support contact and the
// more-games button are an OPPO store requirement, the privacy button every store's.
class SdkUIManager : public engine::Component {
public:
    // Editor data; each may be left empty.
    engine::Text* kefuTxt = nullptr;
    engine::GameObject* moreGame = nullptr;
    engine::GameObject* privacyBtn = nullptr;

    void Start() override;

    void showPrivacy();
    void showMoreGame();
};

}  // namespace game
