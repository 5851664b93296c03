#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class UrlOpener;
}

namespace game {

// A menu control that opens the privacy-policy page in the platform's browser, without
// going through the phone services.
class PrivacyPolicyLink : public engine::Component {
public:
    static constexpr std::string_view kDefaultAddress = "https://hexwest.example/privacy";

    // The browser launcher of this platform (null: the link does nothing). It must outlive
    // its use.
    static void Init(engine::UrlOpener* opener);
    // The page address of this build; empty goes back to the default.
    static void SetAddress(std::string address);
    static const std::string& Address();

    // Bound to the control's click.
    void OnToUrl();
};

}  // namespace game
