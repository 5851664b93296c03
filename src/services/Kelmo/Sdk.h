#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "services/Kelmo/AdState.h"
#include "services/Kelmo/Channel.h"
#include "services/Kelmo/Convert.h"
#include "services/Kelmo/NativeCallback.h"
#include "services/Kelmo/RemoteDataKey.h"
#include "services/Kelmo/Size.h"

namespace engine {
class JavaBridge;
struct Screen;
}  // namespace engine

namespace Kelmo {

// The maker's phone services (adverts, privacy and more-games pages, channel, contact,
// remote switches), all reached through one Java class. Off the phone every request falls
// back to a log line and, for adverts, an immediate ERROR, so the game runs the same
// everywhere and simply never sees a reward.
class Sdk {
public:
    using Callback = NativeCallback::Callback;
    static constexpr std::string_view CLASS_NAME = "com.kelmo.mini_game.JSBridge";

    // The way to the Java side; null goes back to "not on the phone". The bridge must
    // outlive its use.
    static void Init(engine::JavaBridge* bridge);
    // The screen whose size answers getScreenSize off the phone; null uses a default
    // screen.
    static void SetScreen(const engine::Screen* screen);

    static Channel getChannel();

    static void showInter(Callback callback = {});
    static void showVideo(Callback callback = {});
    static void showBanner(Callback callback = {});
    static void hideBanner();
    static void hideInter();
    static void showInterVideo(Callback callback = {});
    static void showInner(int left, int top, int width, int height, Callback callback = {});
    static void hideInner();
    static void showPrivacy();
    static void showMoreGame();

    static std::string getServiceEmail();
    static Size getScreenSize();

    // A missing text (the phone answered null) counts as 0.
    static bool isNumber(const std::optional<std::string>& value);

    // The remote switch `key`, or `defaultValue` off the phone or when the answer does not
    // convert. For bool a numeric answer means "non-zero".
    template <typename T>
    static T getRemoteData(RemoteDataKey key, T defaultValue);

private:
    // The phone's answer for the key, logged; none when there is nobody to ask. The inner
    // optional is empty when the phone answered null.
    static std::optional<std::optional<std::string>> askRemoteData(RemoteDataKey key);
    template <typename T>
    static std::optional<T> convertAnswer(const std::optional<std::string>& answer);
};

template <typename T>
std::optional<T> Sdk::convertAnswer(const std::optional<std::string>& answer) {
    if constexpr (std::is_same_v<T, std::string>) {
        return answer;
    } else {
        if (!answer) return std::nullopt;
        if constexpr (std::is_same_v<T, bool>)
            return Convert::ToBoolean(*answer);
        else if constexpr (std::is_same_v<T, int32_t>)
            return Convert::ToInt32(*answer);
        else if constexpr (std::is_same_v<T, int64_t>)
            return Convert::ToInt64(*answer);
        else if constexpr (std::is_same_v<T, float>)
            return Convert::ToSingle(*answer);
        else if constexpr (std::is_same_v<T, double>)
            return Convert::ToDouble(*answer);
        else
            static_assert(!sizeof(T), "the phone's remote switches come as bool, integer, real or text");
    }
}

template <typename T>
T Sdk::getRemoteData(RemoteDataKey key, T defaultValue) {
    T result = defaultValue;
    const auto answer = askRemoteData(key);
    if (!answer) return result;
    if constexpr (std::is_same_v<T, bool>) {
        if (isNumber(*answer)) return Convert::ToInt32(answer->value_or("0")).value_or(0) != 0;
    }
    if (auto converted = convertAnswer<T>(*answer)) result = std::move(*converted);
    return result;
}

}  // namespace Kelmo
