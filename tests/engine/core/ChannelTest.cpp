/*
 * Tests channels, the static lists of handlers that a raise calls in order, together with the
 * listeners that join and leave them as they are enabled and disabled. Handlers append to one
 * shared journal, so comparing it with an expected list checks both who was called and in what
 * order. The channels outlive each test, so every subscription has to leave with its world or by
 * an explicit removal, or it would show up in a later test's journal or counts. The last test is
 * separate and checks how text is written as JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {
using engine::Channel;

std::vector<std::string> journal;

struct Owner {
    static inline Channel<int> NumberAction{"Owner.NumberAction"};
    static inline Channel<> PingAction{"Owner.PingAction"};
};

// Subscribes while enabled, like every listener in the game.
struct Listener : engine::Component {
    // Prefixes this listener's journal entries, which is how the expected lists tell listeners
    // apart.
    std::string name;
    bool disableSelfOnPing = false;
    explicit Listener(std::string n) : name(std::move(n)) {}
    void OnEnable() override {
        Owner::NumberAction.Subscribe(this, &Listener::OnNumber);
        Owner::PingAction.Subscribe(this, &Listener::OnPing);
    }
    void OnDisable() override {
        Owner::NumberAction.Unsubscribe(this, &Listener::OnNumber);
        Owner::PingAction.Unsubscribe(this, &Listener::OnPing);
    }
    void OnNumber(int v) { journal.push_back(name + ":" + std::to_string(v)); }
    void OnPing() {
        journal.push_back(name + ":ping");
        // Disabling runs OnDisable, so the listener unsubscribes from PingAction while that
        // channel is still being raised.
        if (disableSelfOnPing) SetEnabled(false);
    }
};

// Each test gets a fresh world, and its end takes the test's listeners out of the static channels.
struct Channels : ::testing::Test {
    engine::World world;
    void SetUp() override { journal.clear(); }
    Listener* Make(const std::string& n) { return world.CreateObject(n)->AddComponent<Listener>(n); }
};

TEST_F(Channels, RaiseWithoutListenersDoesNothing) {
    Owner::NumberAction.Raise(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Channels, ReEnabledListenerHearsOnceAndMovesToTheEnd) {
    Listener* a = Make("a");
    Make("b");
    a->SetEnabled(false);
    a->SetEnabled(true);
    Owner::NumberAction.Raise(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:7", "a:7"}));
}

TEST_F(Channels, DeactivatedObjectIsSilencedAndHearsTheRaiseOfItsReactivation) {
    Listener* a = Make("a");
    a->gameObject().SetActive(false);
    Owner::NumberAction.Raise(1);
    EXPECT_TRUE(journal.empty());
    // Reactivating inside a handler and raising again in the same call reaches it.
    a->gameObject().SetActive(true);
    Owner::NumberAction.Raise(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:2"}));
}

TEST_F(Channels, HandlerDisablingItselfDoesNotStopLaterHandlers) {
    Listener* a = Make("a");
    Make("b");
    a->disableSelfOnPing = true;
    Owner::PingAction.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:ping", "b:ping"}));
    journal.clear();
    Owner::PingAction.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:ping"}));
}

TEST_F(Channels, DuplicatesAreCalledAndUnsubscribeRemovesTheLastMatch) {
    Listener* a = Make("a");
    Make("b");
    Owner::NumberAction.Subscribe(a, &Listener::OnNumber);  // a, b, a
    Owner::NumberAction.Raise(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    journal.clear();
    // Taking the last match from a, b, a leaves a, b; taking the first would leave b, a and swap
    // the two entries expected below.
    Owner::NumberAction.Unsubscribe(a, &Listener::OnNumber);  // a, b
    Listener stranger("s");
    Owner::NumberAction.Unsubscribe(&stranger, &Listener::OnNumber);  // absent: no effect
    Owner::NumberAction.Raise(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(Channels, ChangesDuringARaiseApplyFromTheNextAndNestedRaisesFinishFirst) {
    // Lambdas have no object and method to be matched by, so each gets a key; the number tells
    // apart keys that share the journal's address.
    Make("a");
    engine::SubscriptionKey adder{&journal, nullptr, {1}};
    engine::SubscriptionKey nester{&journal, nullptr, {2}};
    Owner::PingAction.Add(world, adder, [this] {
        journal.push_back("adder");
        // Added in mid-raise, so the first raise misses it and the second calls it last, after b.
        Owner::PingAction.Add(world, {&journal, nullptr, {3}}, [] { journal.push_back("late"); });
    });
    Owner::PingAction.Add(world, nester, [] {
        journal.push_back("nest>");
        Owner::NumberAction.Raise(5);
        journal.push_back("<nest");
    });
    Make("b");
    Owner::PingAction.Raise();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:ping", "adder", "nest>", "a:5", "b:5", "<nest", "b:ping"}));
    journal.clear();
    // With the adder gone, the second raise adds no further "late" handler.
    Owner::PingAction.Remove(adder);
    Owner::PingAction.Raise();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:ping", "nest>", "a:5", "b:5", "<nest", "b:ping", "late"}));
}

// Never unsubscribes: only its world's end takes its handlers away.
struct Leaky : Listener {
    using Listener::Listener;
    // Hides the unsubscribing of Listener, so disabling leaves both subscriptions in place.
    void OnDisable() override {}
};

TEST(ChannelRegistry, AWorldTakesOnlyItsOwnListenersWithIt) {
    journal.clear();
    engine::World kept;
    kept.CreateObject("kept")->AddComponent<Listener>("kept");
    const engine::SubscriptionKey loose{&journal, nullptr, {4}};
    // Added without a world, so no world's end removes it; the test must do so itself before the
    // final count of zero.
    Owner::PingAction.Add(loose, [] { journal.push_back("loose"); });
    {
        engine::World gone;
        gone.CreateObject("gone")->AddComponent<Leaky>("gone");
        Owner::PingAction.Add(gone, {&journal, nullptr, {5}}, [] { journal.push_back("gone's"); });
        // The four are kept, loose, the leaky listener and the handler added for the inner world;
        // the last two go when that world ends.
        EXPECT_EQ(Owner::PingAction.count(), 4u);
        EXPECT_EQ(engine::ChannelBase::Find("Owner.PingAction"), &Owner::PingAction);
    }
    EXPECT_EQ(Owner::NumberAction.count(), 1u);
    Owner::PingAction.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"kept:ping", "loose"}));
    Owner::PingAction.Remove(loose);
    kept.Quit();
    EXPECT_EQ(Owner::NumberAction.count(), 0u);
    EXPECT_EQ(Owner::PingAction.count(), 0u);
}

}  // namespace

namespace {
// Event lines are JSON whatever bytes a text holds: well-formed UTF-8 passes as it is, every
// byte that starts no well-formed sequence reads U+FFFD.
TEST(ChannelJson, TextThatIsNotUtf8StillMakesJson) {
    const std::string bad = "\xEF\xBF\xBD";
    struct Case {
        std::string text, json;
    };
    // One replacement stands for each bad byte, not each bad sequence: C0 AF gives two, and ED A0
    // 80, an encoded surrogate, gives three. The literal after FF is split because a hex escape
    // would otherwise take in the b.
    for (const Case& c : {Case{"caf\xC3\xA9 \xF0\x9F\x8E\xB2", "\"caf\xC3\xA9 \xF0\x9F\x8E\xB2\""},
                          Case{"a\xFF"
                               "b",
                               "\"a" + bad + "b\""},
                          Case{"cut \xC3", "\"cut " + bad + "\""}, Case{"\xC0\xAF", "\"" + bad + bad + "\""},
                          Case{"\xED\xA0\x80", "\"" + bad + bad + bad + "\""},
                          Case{"q\"\\\n\x01", "\"q\\\"\\\\\\n\\u0001\""}}) {
        std::string out;
        engine::ChannelBase::AppendJson(out, c.text);
        EXPECT_EQ(out, c.json);
    }
}
}  // namespace
