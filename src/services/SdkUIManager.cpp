/*
 * Prepares the menu's service controls at start: fills in the contact, shows or hides the
 * store-specific controls by channel, and routes presses to the phone services.
 */
#include "services/SdkUIManager.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/Kelmo/Sdk.h"

namespace game {
namespace {

// A control laid out as a bare picture still has to take the press.
engine::Button* ButtonOf(engine::GameObject& object) {
    // Looking for an existing button first avoids adding a second one.
    if (auto* button = object.GetComponent<engine::Button>()) return button;
    return object.AddComponent<engine::Button>();
}

bool OnOppo() {
    return Kelmo::Sdk::getChannel() == Kelmo::Channel::OPPO;
}

}  // namespace

void SdkUIManager::Start() {
    if (kefuTxt) {
        kefuTxt->SetText(Kelmo::Sdk::getServiceEmail());
        kefuTxt->gameObject().SetActive(OnOppo());
    }
    if (moreGame) {
        moreGame->SetActive(OnOppo());
        // The listener holds a bare this, so the component has to live as long as the button can
        // be pressed.
        ButtonOf(*moreGame)->onClick.AddListener([this] { showMoreGame(); });
    }
    if (privacyBtn) ButtonOf(*privacyBtn)->onClick.AddListener([this] { showPrivacy(); });
}

void SdkUIManager::showPrivacy() {
    Kelmo::Sdk::showPrivacy();
}

void SdkUIManager::showMoreGame() {
    Kelmo::Sdk::showMoreGame();
}

}  // namespace game
