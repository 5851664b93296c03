/*
 * Answers the phone services' calls by method name: queries return settings, page requests open an
 * address, and whatever is left goes to Advert. A full-screen advert is held as a proxy in
 * interstitial_ or video_, and a filled slot is also what marks it as showing. Results leave
 * through Report, which posts them to the main-loop queue. Tick has to keep running for a video to
 * reach its end.
 */
#include "services/StandInJSBridge.h"

#include <algorithm>

#include "engine/Screen.h"
#include "engine/platform/MainLoopQueue.h"
#include "engine/platform/UrlOpener.h"
#include "services/Kelmo/AdState.h"
#include "services/Kelmo/Sdk.h"
#include "services/PrivacyPolicyLink.h"

namespace game {
namespace {

using Kelmo::AdState;

constexpr int Code(AdState state) {
    return static_cast<int>(state);
}

// Searches by type rather than position, since showTempInner passes four numbers ahead of its
// proxy.
std::shared_ptr<engine::JavaProxy> FirstProxy(const std::vector<engine::JavaArg>& args) {
    for (const auto& arg : args)
        if (const auto* proxy = std::get_if<std::shared_ptr<engine::JavaProxy>>(&arg)) return *proxy;
    return nullptr;
}

const std::string* FirstText(const std::vector<engine::JavaArg>& args) {
    for (const auto& arg : args)
        if (const auto* text = std::get_if<std::string>(&arg)) return text;
    return nullptr;
}

}  // namespace

StandInJSBridge::StandInJSBridge(Settings settings, engine::MainLoopQueue& results,
                                 std::function<double()> realNow, engine::UrlOpener* urlOpener,
                                 const engine::Screen* screen)
    : settings_(std::move(settings)),
      results_(results),
      realNow_(std::move(realNow)),
      urlOpener_(urlOpener),
      screen_(screen) {
    // The address is copied now, so PrivacyPolicyLink::SetAddress has to run before this object is
    // built to have an effect here.
    if (settings_.privacyUrl.empty()) settings_.privacyUrl = PrivacyPolicyLink::Address();
}

StandInJSBridge::~StandInJSBridge() = default;

bool StandInJSBridge::isAndroid() const {
    // Any non-zero number counts as the phone. With 7, Sdk::getChannel still gives NO, so
    // showVideo gets through while showInter fails at once.
    return settings_.channel != 0;
}

engine::JavaValue StandInJSBridge::CallStatic(const std::string& className, const std::string& methodName,
                                              const std::vector<engine::JavaArg>& args) {
    if (className != Kelmo::Sdk::CLASS_NAME) return {};
    if (methodName == "getChannel") return settings_.channel;
    if (methodName == "getServiceEmail") return settings_.serviceEmail;
    if (methodName == "getScreenSize") {
        const engine::Screen fallback;
        const engine::Screen& screen = screen_ ? *screen_ : fallback;
        return std::to_string(screen.width) + "x" + std::to_string(screen.height);
    }
    if (methodName == "getRemoteData") {
        const std::string* key = FirstText(args);
        if (!key) return {};
        const auto found = settings_.remoteData.find(*key);
        // The phone answers null for a switch it has never heard of.
        if (found == settings_.remoteData.end()) return {};
        return found->second;
    }
    if (methodName == "showPrivacy") {
        Open(settings_.privacyUrl);
        return {};
    }
    if (methodName == "jumpLeisureSubject") {
        Open(settings_.moreGamesUrl);
        return {};
    }
    if (methodName == "hideInter") {
        DismissInterstitial();
        return {};
    }
    if (methodName == "hideBanner") {
        bannerShowing_ = false;
        return {};
    }
    if (methodName == "hideTempInner") return {};
    return Advert(methodName, FirstProxy(args));
}

engine::JavaValue StandInJSBridge::Advert(const std::string& methodName, const Proxy& proxy) {
    if (methodName == "showBanner") {
        // The banner keeps no proxy and stays outside the one-advert rule, so it can be up beside
        // a full-screen advert and hiding it reports nothing.
        bannerShowing_ = true;
        Report(proxy, Code(AdState::SHOW));
        return {};
    }
    // The large picture advert has no stand-in: the phone would report no fill.
    if (methodName == "showTempInner") {
        Report(proxy, Code(AdState::ERROR));
        return {};
    }
    const bool video = methodName == "showVideo";
    // Unknown method names leave before the busy check, so they do not produce an ERROR.
    if (!video && methodName != "showInter" && methodName != "showInterVideo") return {};
    // One full-screen advert at a time, as on the phone.
    if (interstitial_ || video_) {
        Report(proxy, Code(AdState::ERROR));
        return {};
    }
    // A request without a proxy still shows: the game fires interstitials and forgets them.
    Proxy listener = proxy ? proxy : std::make_shared<Kelmo::NativeCallback>();
    if (video) {
        // The stored proxy doubles as the showing flag, which is why a request without one was
        // given an empty callback above: a null here would mean no video.
        video_ = listener;
        videoStart_ = Now();
    } else {
        interstitial_ = listener;
    }
    Report(listener, Code(AdState::SHOW));
    return {};
}

void StandInJSBridge::Tick() {
    // The slot is tested first because SecondsLeft also returns 0 when no video is up.
    if (!video_ || SecondsLeft() > 0) return;
    // The slot is emptied before the results are posted, so a callback that asks for another
    // advert finds it free.
    Proxy watched = std::move(video_);
    video_.reset();
    // Watched means SUCC followed by CLOSE; Skip sends CLOSE alone, and that difference is what
    // withholds the reward.
    Report(watched, Code(AdState::SUCC));
    Report(watched, Code(AdState::CLOSE));
}

void StandInJSBridge::DismissInterstitial() {
    if (!interstitial_) return;
    Proxy closed = std::move(interstitial_);
    interstitial_.reset();
    Report(closed, Code(AdState::CLOSE));
}

double StandInJSBridge::SecondsLeft() const {
    if (!video_) return 0;
    // A video started at 12.0 has 5 - 2.5 = 2.5 seconds left at 14.5; at 18.0 the difference is -1
    // and is raised to 0.
    return std::max(0.0, kVideoSeconds - (Now() - videoStart_));
}

void StandInJSBridge::Skip() {
    if (!video_) return;
    Proxy skipped = std::move(video_);
    video_.reset();
    Report(skipped, Code(AdState::CLOSE));
}

void StandInJSBridge::Open(const std::string& url) const {
    if (urlOpener_) urlOpener_->Open(url);
}

void StandInJSBridge::Report(const Proxy& proxy, int state) const {
    if (!proxy) return;
    // The queued task owns a share of the proxy and does not capture this, so it still works after
    // the advert's slot is cleared or the bridge is gone.
    results_.Post([proxy, state] { proxy->Invoke("onResult", {state}); });
}

double StandInJSBridge::Now() const {
    // Without a clock the time stands at 0, so a video stays at its full five seconds and ends
    // only through Skip.
    return realNow_ ? realNow_() : 0.0;
}

}  // namespace game
