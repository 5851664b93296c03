/*
 * Delivers a result from the Java side to the game: Invoke checks the method name and the single
 * argument, then onResult matches the number against the known states and calls the stored
 * callback.
 */
#include "services/Kelmo/NativeCallback.h"

#include <array>

namespace Kelmo {

NativeCallback::NativeCallback(Callback callback)
    : engine::JavaProxy(std::string(INTERFACE_NAME)), callbackAction(std::move(callback)) {}

void NativeCallback::onResult(int state) {
    if (!callbackAction) return;
    constexpr std::array kKnown{AdState::ERROR, AdState::SUCC, AdState::SHOW, AdState::CLOSE, AdState::CLICK};
    for (AdState known : kKnown) {
        if (state == static_cast<int>(known)) {
            callbackAction(known);
            return;
        }
    }
}

engine::JavaValue NativeCallback::Invoke(const std::string& methodName,
                                         const std::vector<engine::JavaValue>& args) {
    if (methodName != "onResult" || args.size() != 1) return {};
    // An argument of another type, a 64-bit integer for instance, is ignored rather than
    // converted.
    if (const int* state = std::get_if<int>(&args[0])) onResult(*state);
    return {};
}

}  // namespace Kelmo
