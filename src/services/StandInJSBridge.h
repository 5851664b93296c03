#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/JavaBridge.h"

namespace engine {
class MainLoopQueue;
class UrlOpener;
struct Screen;
}  // namespace engine

namespace game {

// Plays the phone's services on machines that have none, so that the advert flows (above
// all the rewarded retry after a loss) can be played and tested on the desktop. It answers
// the calls the services class would answer; its adverts are stand-ins the game's panel
// draws from the state below. Results travel through the main-loop queue, as the phone's
// would, and never arrive inside the request. Main thread only.
class StandInJSBridge final : public engine::JavaBridge {
public:
    // How long the stand-in video plays before it counts as watched.
    static constexpr double kVideoSeconds = 5.0;

    struct Settings {
        // The distribution channel it reports. NO (0) plays a machine without the phone's
        // services: it then claims not to be the phone at all, so every request takes the
        // game's own off-phone path.
        int channel = 0;
        std::string serviceEmail;
        std::map<std::string, std::string> remoteData;
        std::string privacyUrl;  // empty: the game's own privacy page
        std::string moreGamesUrl = "https://hexwest.example/games";
    };

    // `realNow` reads real (unscaled) seconds; the countdown runs on it, so a paused game
    // does not pause an advert. The opener and the screen may be null.
    StandInJSBridge(Settings settings, engine::MainLoopQueue& results, std::function<double()> realNow,
                    engine::UrlOpener* urlOpener = nullptr, const engine::Screen* screen = nullptr);
    ~StandInJSBridge() override;

    bool isAndroid() const override;
    engine::JavaValue CallStatic(const std::string& className, const std::string& methodName,
                                 const std::vector<engine::JavaArg>& args = {}) override;

    // Once a frame: a video whose countdown has run out is reported as watched and closes.
    void Tick();

    bool interstitialShowing() const { return interstitial_ != nullptr; }
    // The player closes the interstitial.
    void DismissInterstitial();

    bool videoShowing() const { return video_ != nullptr; }
    // Real seconds until the reward, 0 when no video is up.
    double SecondsLeft() const;
    // The player gives up the video: no reward.
    void Skip();

    bool bannerShowing() const { return bannerShowing_; }
    const Settings& settings() const { return settings_; }

private:
    using Proxy = std::shared_ptr<engine::JavaProxy>;

    engine::JavaValue Advert(const std::string& methodName, const Proxy& proxy);
    void Open(const std::string& url) const;
    void Report(const Proxy& proxy, int state) const;
    double Now() const;

    Settings settings_;
    engine::MainLoopQueue& results_;
    std::function<double()> realNow_;
    engine::UrlOpener* urlOpener_;
    const engine::Screen* screen_;
    Proxy interstitial_;
    Proxy video_;
    double videoStart_ = 0;
    bool bannerShowing_ = false;
};

}  // namespace game
