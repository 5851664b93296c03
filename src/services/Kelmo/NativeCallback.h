#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaProxy.h"
#include "services/Kelmo/AdState.h"

namespace Kelmo {

// The game's side of the phone's advert callback interface: turns the integer the ad
// service reports into an AdState for the game's callback.
class NativeCallback final : public engine::JavaProxy {
public:
    using Callback = std::function<void(AdState)>;
    static constexpr std::string_view INTERFACE_NAME = "com.kelmo.Interface.NativeCallback";

    explicit NativeCallback(Callback callback = {});

    void setListener(Callback callback) { callbackAction = std::move(callback); }
    // Unknown numbers are dropped: a newer ad service may report states this game has no
    // use for.
    void onResult(int state);

    // The Java side's "onResult(int)".
    engine::JavaValue Invoke(const std::string& methodName,
                             const std::vector<engine::JavaValue>& args) override;

    // May be empty: then every result is swallowed.
    Callback callbackAction;
};

}  // namespace Kelmo
