/*
 * Checks what Sdk sends to Java and how it turns the answers into channels, advert states, sizes
 * and remote settings. A fake bridge supplies the answers from a table keyed by method name and
 * records each call, while a log capture holds the lines written, so tests can compare both and
 * their order. Advert results come back through a proxy passed as a call argument, which the tests
 * invoke by hand in Java's place. Many cases concern the fallback: off the phone, without a
 * channel, or when an answer is missing or cannot be read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "services/Kelmo/FakeJavaBridge.h"
#include "services/Kelmo/Sdk.h"

namespace {
using Kelmo::AdState;
using Kelmo::Channel;
using Kelmo::RemoteDataKey;
using Kelmo::Sdk;
using kelmo_test::FakeJavaBridge;

// The log is declared before the bridge, which keeps a pointer to it, so it is built first and
// destroyed last. The destructor resets both the bridge and the screen because Sdk holds them
// statically and the next test must start without them.
class KelmoSdkTest : public ::testing::Test {
protected:
    KelmoSdkTest() : bridge(&log) { Sdk::Init(&bridge); }
    ~KelmoSdkTest() override {
        Sdk::Init(nullptr);
        Sdk::SetScreen(nullptr);
    }

    Sdk::Callback Record() {
        return [this](AdState s) { states.push_back(s); };
    }

    engine::LogCapture log;
    FakeJavaBridge bridge;
    std::vector<AdState> states;
};

// Both integer widths are accepted, but the value is judged at full width: 1 << 32 | 2 is
// 4294967298, whose low 32 bits alone would read as 2 and pass for OPPO. A missing answer and the
// text "2" also give NO, as text is not converted.
TEST_F(KelmoSdkTest, ChannelAnswersOutsideOneToThreeAreNoChannel) {
    const struct {
        engine::JavaValue answer;
        Channel expected;
    } cases[] = {
        {1, Channel::MI},   {2, Channel::OPPO},
        {3, Channel::VIVO}, {int64_t{3}, Channel::VIVO},
        {0, Channel::NO},   {4, Channel::NO},
        {-1, Channel::NO},  {int64_t{1} << 32 | 2, Channel::NO},
        {{}, Channel::NO},  {std::string("2"), Channel::NO},
    };
    for (const auto& c : cases) {
        bridge.answers["getChannel"] = c.answer;
        EXPECT_EQ(Sdk::getChannel(), c.expected) << ToString(c.expected);
    }
}

TEST_F(KelmoSdkTest, OffThePhoneNothingReachesJavaAndAdvertsFailAtOnce) {
    bridge.android = false;
    // Java's table would answer OPPO here, so the NO below shows that the platform check comes
    // first.
    bridge.answers["getChannel"] = 2;
    EXPECT_EQ(Sdk::getChannel(), Channel::NO);

    // The expected logs differ by advert: the two video requests write nothing, while the other
    // three write their line even though no advert can be shown.
    const struct {
        const char* name;
        std::function<void(Sdk::Callback)> request;
        std::vector<std::string> logs;
    } adverts[] = {
        {"showInter", [](auto cb) { Sdk::showInter(cb); }, {"KELMO_GAME 展示插屏"}},
        {"showVideo", [](auto cb) { Sdk::showVideo(cb); }, {}},
        {"showBanner", [](auto cb) { Sdk::showBanner(cb); }, {"KELMO_GAME 展示Banner"}},
        {"showInterVideo", [](auto cb) { Sdk::showInterVideo(cb); }, {}},
        {"showInner", [](auto cb) { Sdk::showInner(1, 2, 3, 4, cb); }, {"KELMO_GAME 展示大图"}},
    };
    for (const auto& a : adverts) {
        states.clear();
        log.clear();
        a.request(Record());
        // ERROR arrives before the request returns, exactly once, with no frame or queue in
        // between.
        EXPECT_EQ(states, std::vector<AdState>{AdState::ERROR}) << a.name;
        EXPECT_EQ(log.lines(), a.logs) << a.name;
        // Without a callback only the log line remains.
        log.clear();
        a.request({});
        EXPECT_EQ(log.lines(), a.logs) << a.name;
    }

    const struct {
        const char* name;
        std::function<void()> request;
        std::vector<std::string> logs;
    } others[] = {
        {"hideBanner", Sdk::hideBanner, {"KELMO_GAME 隐藏Banner"}},
        {"hideInter", Sdk::hideInter, {"KELMO_GAME 隐藏插屏"}},
        {"hideInner", Sdk::hideInner, {"KELMO_GAME 隐藏大图"}},
        {"showPrivacy", Sdk::showPrivacy, {"KELMO_GAME showPrivacy"}},
        {"showMoreGame", Sdk::showMoreGame, {}},
    };
    for (const auto& o : others) {
        log.clear();
        o.request();
        EXPECT_EQ(log.lines(), o.logs) << o.name;
    }
    EXPECT_EQ(Sdk::getServiceEmail(), "");
    // The message is built when the check fails, and then there is at least one call, so front()
    // is not reached on an empty list.
    EXPECT_TRUE(bridge.calls.empty()) << bridge.methods().front();
}

// The interstitial asks for the channel first and, on 0, reports ERROR without a showInter call.
// The video skips that question and goes straight to Java, so its callback stays silent until the
// proxy is invoked.
TEST_F(KelmoSdkTest, OnThePhoneWithoutAChannelOnlyTheVideoIsRequested) {
    bridge.answers["getChannel"] = 0;
    Sdk::showInter(Record());
    EXPECT_EQ(states, std::vector<AdState>{AdState::ERROR});
    EXPECT_EQ(log.lines(), std::vector<std::string>{"KELMO_GAME 展示插屏"});
    EXPECT_EQ(bridge.methods(), std::vector<std::string>{"getChannel"});

    states.clear();
    bridge.calls.clear();
    Sdk::showVideo(Record());
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(bridge.methods(), std::vector<std::string>{"showVideo"});
    EXPECT_EQ(bridge.calls[0].className, "com.kelmo.mini_game.JSBridge");
}

TEST_F(KelmoSdkTest, WithAChannelTheRequestCarriesAProxyThatReportsToTheCallback) {
    bridge.answers["getChannel"] = 3;
    Sdk::showInter(Record());
    // The exact list matters: the channel is asked for once, before the request, which puts the
    // request at index 1 below.
    ASSERT_EQ(bridge.methods(), (std::vector<std::string>{"getChannel", "showInter"}));
    // The call goes out first, the log line follows it.
    EXPECT_EQ(bridge.calls[1].logLinesBefore, 0u);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"KELMO_GAME 展示插屏"});
    // lastProxy looks at the latest call alone, so it has to be read before another Sdk call is
    // made.
    auto proxy = bridge.lastProxy();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->javaInterface(), "com.kelmo.Interface.NativeCallback");
    EXPECT_TRUE(states.empty());
    // Codes 2 and 3 become SHOW and CLOSE, and one proxy delivers several results for a single
    // request.
    proxy->Invoke("onResult", {2});
    proxy->Invoke("onResult", {3});
    EXPECT_EQ(states, (std::vector<AdState>{AdState::SHOW, AdState::CLOSE}));
}

// Java's method is named showTempInner, unlike the Sdk call. The order of arguments is part of the
// contract: four ints at 0 to 3, then the proxy at 4.
TEST_F(KelmoSdkTest, LargePictureAdvertBoxesItsFourIntegersBeforeTheProxy) {
    bridge.answers["getChannel"] = 1;
    Sdk::showInner(10, 20, 300, 400, Record());
    ASSERT_EQ(bridge.calls.back().method, "showTempInner");
    const auto& args = bridge.calls.back().args;
    // The size is asserted first because the indexing below would otherwise run past the end.
    ASSERT_EQ(args.size(), 5u);
    const int expected[] = {10, 20, 300, 400};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::get<int>(args[i]), expected[i]);
    EXPECT_TRUE(std::get<std::shared_ptr<engine::JavaProxy>>(args[4]));
}

TEST_F(KelmoSdkTest, PrivacyOnThePhoneIsLoggedOnEachSideOfTheCall) {
    Sdk::showPrivacy();
    ASSERT_EQ(bridge.methods(), std::vector<std::string>{"showPrivacy"});
    // One line was written before the call and two exist afterwards, so the second follows it. The
    // two lines have the same text, and the count is what tells them apart.
    EXPECT_EQ(bridge.calls[0].logLinesBefore, 1u);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"KELMO_GAME showPrivacy", "KELMO_GAME showPrivacy"}));
    Sdk::showMoreGame();
    EXPECT_EQ(bridge.calls.back().method, "jumpLeisureSubject");
    bridge.answers["getServiceEmail"] = std::string("kefu@hexwest.example");
    EXPECT_EQ(Sdk::getServiceEmail(), "kefu@hexwest.example");
}

// The first two parts around "x" are used and a third is ignored. Anything less falls back as a
// whole: "1080" alone gives 720 by 1280, not a mix of the new width and the old height.
TEST_F(KelmoSdkTest, ScreenSizeReadsWidthByHeightElseKeepsTheEngineScreen) {
    engine::Screen screen;
    screen.width = 720;
    screen.height = 1280;
    Sdk::SetScreen(&screen);
    const struct {
        engine::JavaValue answer;
        Kelmo::Size expected;
    } cases[] = {
        {std::string("1080x2340"), {1080, 2340}}, {std::string("1080x2340x9"), {1080, 2340}},
        {std::string(""), {720, 1280}},           {{}, {720, 1280}},
        {std::string("1080"), {720, 1280}},       {std::string("widexhigh"), {720, 1280}},
    };
    for (const auto& c : cases) {
        bridge.answers["getScreenSize"] = c.answer;
        EXPECT_EQ(Sdk::getScreenSize(), c.expected) << c.expected.Width;
    }
    bridge.android = false;
    EXPECT_EQ(Sdk::getScreenSize(), Kelmo::Size(720, 1280));
}

// Spaces around the digits and a single sign are accepted. The range ends are 2147483647 and
// -2147483648, and one above the upper end is refused. A missing text counts as a number while an
// empty one does not.
TEST(KelmoSdkIsNumber, AcceptsThirtyTwoBitIntegersAndAMissingText) {
    const struct {
        std::optional<std::string> text;
        bool number;
    } cases[] = {
        {std::nullopt, true}, {"0", true},           {"-12", true},         {" +7 ", true},
        {"2147483647", true}, {"2147483648", false}, {"", false},           {"1.5", false},
        {"12abc", false},     {"true", false},       {"-2147483648", true}, {"+-1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Sdk::isNumber(c.text), c.number) << c.text.value_or("<null>");
}

// "yes" is tried with both defaults to show that unreadable text returns whichever was passed.
// Empty text keeps the default too, but a missing answer does not: it gives false even though the
// default is true.
TEST_F(KelmoSdkTest, RemoteBooleanTakesNumbersAsNonZeroAndKeepsTheDefaultOtherwise) {
    const struct {
        engine::JavaValue answer;
        bool fallback, expected;
    } cases[] = {
        {std::string("0"), true, false},
        {std::string("2"), false, true},
        {std::string("-1"), false, true},
        {std::string("True"), false, true},
        {std::string("false"), true, false},
        {std::string("yes"), true, true},
        {std::string("yes"), false, false},
        {std::string(""), true, true},
        {{}, true, false},
    };
    for (const auto& c : cases) {
        bridge.answers["getRemoteData"] = c.answer;
        EXPECT_EQ(Sdk::getRemoteData(RemoteDataKey::is_shen_he, c.fallback), c.expected);
    }
}

// The type of the default picks the conversion, so the same answer "42" comes back as an int, a
// float or a string.
TEST_F(KelmoSdkTest, RemoteDataAsksByKeyNameAndLogsTheAnswer) {
    bridge.answers["getRemoteData"] = std::string("42");
    EXPECT_EQ(Sdk::getRemoteData(RemoteDataKey::is_shield_area, 5), 42);
    ASSERT_EQ(bridge.calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(bridge.calls[0].args.at(0)), "is_shield_area");
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"KELMO_GAME getRemoteData key: is_shield_area, data: 42"});

    EXPECT_FLOAT_EQ(Sdk::getRemoteData(RemoteDataKey::is_shen_he, 0.5f), 42.0f);
    EXPECT_EQ(Sdk::getRemoteData<std::string>(RemoteDataKey::is_shen_he, "x"), "42");
    bridge.answers["getRemoteData"] = std::string("4.5");
    // "4.5" is not an integer, so the int request returns its default 5, while the float request
    // below reads 4.5.
    EXPECT_EQ(Sdk::getRemoteData(RemoteDataKey::is_shen_he, 5), 5);
    EXPECT_FLOAT_EQ(Sdk::getRemoteData(RemoteDataKey::is_shen_he, 0.5f), 4.5f);
    bridge.answers["getRemoteData"] = {};
    EXPECT_EQ(Sdk::getRemoteData<std::string>(RemoteDataKey::is_shen_he, "x"), "x");
    // The log shows what Java answered, here nothing, and not the default "x" that the caller
    // received.
    EXPECT_EQ(log.lines().back(), "KELMO_GAME getRemoteData key: is_shen_he, data: ");
}

// The answer "1" would read as true, so false can come from the default alone. Value 7 has no key
// name to send, and in both cases neither a call nor a log line is made.
TEST_F(KelmoSdkTest, RemoteDataOffThePhoneOrForANamelessKeyIsTheDefault) {
    bridge.answers["getRemoteData"] = std::string("1");
    EXPECT_FALSE(Sdk::getRemoteData(static_cast<RemoteDataKey>(7), false));
    bridge.android = false;
    EXPECT_FALSE(Sdk::getRemoteData(RemoteDataKey::is_shen_he, false));
    EXPECT_TRUE(bridge.calls.empty());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
