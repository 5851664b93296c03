/*
 * Forwards the game's service requests as static calls on one Java class and takes the off-phone
 * path when the bridge does not report Android. Init and SetScreen keep plain pointers in
 * function-local statics, which the requests read afresh. Advert requests wrap the callback in a
 * new proxy, through which the result comes back later. Queries unpack the returned variant and
 * fall back when it holds another type.
 */
#include "services/Kelmo/Sdk.h"

#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/platform/JavaBridge.h"

namespace Kelmo {
namespace {

// Hands out a reference to the pointer so that Init can assign through it. Being local to the
// function, it is ready on first use, whatever order other statics are built in.
engine::JavaBridge*& InstalledBridge() {
    static engine::JavaBridge* bridge = nullptr;
    return bridge;
}

const engine::Screen*& InstalledScreen() {
    static const engine::Screen* screen = nullptr;
    return screen;
}

engine::JavaBridge& Bridge() {
    static engine::NoJavaBridge none;
    engine::JavaBridge* bridge = InstalledBridge();
    return bridge ? *bridge : none;
}

bool OnAndroid() {
    return Bridge().isAndroid();
}

// Nothing is cached, so an advert request that passes this check costs two Java calls: getChannel,
// then the advert itself.
bool WithChannel() {
    return Sdk::getChannel() != Channel::NO;
}

engine::JavaValue Call(const char* method, std::vector<engine::JavaArg> args = {}) {
    return Bridge().CallStatic(std::string(Sdk::CLASS_NAME), method, args);
}

// A fresh proxy per request, as the phone may still hold an earlier one.
std::shared_ptr<engine::JavaProxy> Proxy(Sdk::Callback callback) {
    return std::make_shared<NativeCallback>(std::move(callback));
}

// The callback runs before the request returns, so a caller has to be ready to be re-entered from
// its own show call.
void Fail(const Sdk::Callback& callback) {
    if (callback) callback(AdState::ERROR);
}

std::optional<std::string> AsText(const engine::JavaValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}

}  // namespace

void Sdk::Init(engine::JavaBridge* bridge) {
    InstalledBridge() = bridge;
}

void Sdk::SetScreen(const engine::Screen* screen) {
    InstalledScreen() = screen;
}

Channel Sdk::getChannel() {
    if (!OnAndroid()) return Channel::NO;
    const engine::JavaValue answer = Call("getChannel");
    // The number may come as either integer width. Any other answer leaves 0, which the range
    // check below turns into NO.
    int64_t value = 0;
    if (const auto* i = std::get_if<int>(&answer)) value = *i;
    if (const auto* l = std::get_if<int64_t>(&answer)) value = *l;
    // Channels this build does not know are treated like no channel at all.
    if (value < 1 || value > 3) return Channel::NO;
    // The accepted range has to grow with the enum, or a newly added channel would be reported as
    // NO.
    return static_cast<Channel>(value);
}

void Sdk::showInter(Callback callback) {
    if (WithChannel()) {
        Call("showInter", {Proxy(std::move(callback))});
        engine::Log::Info("KELMO_GAME 展示插屏");
        return;
    }
    engine::Log::Info("KELMO_GAME 展示插屏");
    // The callback is still whole here, as it is moved from only in the branch that returns.
    Fail(callback);
}

void Sdk::showVideo(Callback callback) {
    // The rewarded video is the only way to retry, so it is asked for even without a channel.
    if (OnAndroid()) {
        Call("showVideo", {Proxy(std::move(callback))});
        return;
    }
    Fail(callback);
}

void Sdk::showBanner(Callback callback) {
    if (WithChannel()) {
        Call("showBanner", {Proxy(std::move(callback))});
        return;
    }
    engine::Log::Info("KELMO_GAME 展示Banner");
    Fail(callback);
}

void Sdk::hideBanner() {
    if (OnAndroid()) {
        Call("hideBanner");
        return;
    }
    engine::Log::Info("KELMO_GAME 隐藏Banner");
}

void Sdk::hideInter() {
    if (OnAndroid()) {
        Call("hideInter");
        return;
    }
    engine::Log::Info("KELMO_GAME 隐藏插屏");
}

void Sdk::showInterVideo(Callback callback) {
    if (WithChannel()) {
        Call("showInterVideo", {Proxy(std::move(callback))});
        return;
    }
    Fail(callback);
}

void Sdk::showInner(int left, int top, int width, int height, Callback callback) {
    if (WithChannel()) {
        Call("showTempInner", {left, top, width, height, Proxy(std::move(callback))});
        return;
    }
    engine::Log::Info("KELMO_GAME 展示大图");
    Fail(callback);
}

void Sdk::hideInner() {
    if (OnAndroid()) {
        Call("hideTempInner");
        return;
    }
    engine::Log::Info("KELMO_GAME 隐藏大图");
}

void Sdk::showPrivacy() {
    engine::Log::Info("KELMO_GAME showPrivacy");
    if (!OnAndroid()) return;
    Call("showPrivacy");
    engine::Log::Info("KELMO_GAME showPrivacy");
}

void Sdk::showMoreGame() {
    if (OnAndroid()) Call("jumpLeisureSubject");
}

std::string Sdk::getServiceEmail() {
    if (!OnAndroid()) return {};
    return AsText(Call("getServiceEmail")).value_or("");
}

Size Sdk::getScreenSize() {
    const engine::Screen fallback;
    const engine::Screen& screen = InstalledScreen() ? *InstalledScreen() : fallback;
    Size size(screen.width, screen.height);
    if (!OnAndroid()) return size;
    const std::string answer = AsText(Call("getScreenSize")).value_or("");
    if (answer.empty()) return size;
    // "<width>x<height>"; an answer that does not read as two numbers leaves the engine's size.
    const size_t x = answer.find('x');
    if (x == std::string::npos) return size;
    // A second 'x' ends the height: "1080x1920x2" gives x = 4 and end = 9, so four characters are
    // read and the size is 1080 by 1920.
    const size_t end = answer.find('x', x + 1);
    const auto width = Convert::ToInt32(std::string_view(answer).substr(0, x));
    const auto height = Convert::ToInt32(
        std::string_view(answer).substr(x + 1, end == std::string::npos ? end : end - x - 1));
    // Both halves must convert. "1080xabc" keeps the engine's width as well as its height, so the
    // two never come from different sources.
    if (width && height) size = Size(*width, *height);
    return size;
}

// Counting null as a number makes getRemoteData<bool> read a null answer as "0", hence false,
// instead of returning its default.
bool Sdk::isNumber(const std::optional<std::string>& value) {
    return !value || Convert::ToInt32(*value).has_value();
}

std::optional<std::optional<std::string>> Sdk::askRemoteData(RemoteDataKey key) {
    const std::string_view name = ToString(key);
    if (!OnAndroid() || name.empty()) return std::nullopt;
    std::optional<std::string> answer = AsText(Call("getRemoteData", {std::string(name)}));
    engine::Log::Info("KELMO_GAME getRemoteData key: " + std::string(name) +
                      ", data: " + answer.value_or(""));
    // Even an empty answer is wrapped in a filled outer optional, which is how getRemoteData tells
    // a null reply from nobody to ask.
    return answer;
}

}  // namespace Kelmo
