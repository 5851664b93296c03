/*
 * Checks what an observer shared by all channels hears when they raise: the channel's name and its
 * arguments written out as one JSON array. The fixture installs itself as that observer, copies
 * what it hears into heard and takes itself off when destroyed, so most tests raise something and
 * then read heard. The ordering test puts in an observer of its own instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Math.h"

namespace {
using engine::ChannelBase;

struct Heard {
    std::string channel;
    std::string payload;
};

class ChannelObserver : public ::testing::Test {
public:
    ChannelObserver() {
        ChannelBase::SetRaiseObserver(
            [](const ChannelBase& channel, std::string_view payload, void* context) {
                static_cast<ChannelObserver*>(context)->heard.push_back(
                    {channel.name(), std::string(payload)});
            },
            this);
    }
    // The observer holds a plain pointer to this fixture, so it must be cleared here; a raise in a
    // later test would otherwise write into a destroyed vector.
    ~ChannelObserver() override { ChannelBase::SetRaiseObserver(nullptr); }
    std::vector<Heard> heard;
};

struct Listener {
    std::vector<std::string>* log;
    void OnRaise(int v) { log->push_back("handler " + std::to_string(v)); }
};

TEST_F(ChannelObserver, HearsEveryRaiseOnceBeforeItsHandlersAndAlsoRaisesNobodyListensTo) {
    engine::Channel<int> channel{"Test.Channel"};
    engine::Channel<> silent{"Test.Silent"};
    std::vector<std::string> order;
    // Observer and handler both write to this one local log, which is what makes their relative
    // order visible.
    ChannelBase::SetRaiseObserver(
        [](const ChannelBase& c, std::string_view p, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back("observer " + c.name() + " " +
                                                                       std::string(p));
        },
        &order);
    Listener listener{&order};
    channel.Subscribe(&listener, &Listener::OnRaise);
    channel.Raise(4);
    silent.Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"observer Test.Channel [4]", "handler 4",
                                               "observer Test.Silent []"}));
}

TEST_F(ChannelObserver, WritesThePayloadAsJson) {
    engine::Channel<game::UnitType, int, float, bool, engine::Vector3, engine::Color, void*,
                    std::function<void()>, std::string>
        channel{"Test.Everything"};
    int target = 0;
    // The pointer and the callable are both set, yet each is expected as null: the text carries no
    // addresses. The float 0.1f must come out as 0.1, without the extra digits it has as a double.
    channel.Raise(
        game::UnitType::NulkBuster, -3, 0.1f, true, {1, 2.5f, -0.25f}, {1, 0, 0, 0.5f}, &target, [] {},
        "a \"b\"\n");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].channel, "Test.Everything");
    EXPECT_EQ(
        heard[0].payload,
        "[\"NulkBuster\", -3, 0.1, true, [1, 2.5, -0.25], [1, 0, 0, 0.5], null, null, \"a \\\"b\\\"\\n\"]");
}

TEST_F(ChannelObserver, AnUnknownEnumValueIsNamedAsItsOwnTextAndNonFiniteNumbersAsNull) {
    engine::Channel<game::LevelResult, float> channel{"Test.Odd"};
    channel.Raise(static_cast<game::LevelResult>(7), std::numeric_limits<float>::infinity());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].payload, "[\"?\", null]");
}

TEST_F(ChannelObserver, StopsHearingOnceCleared) {
    engine::Channel<> channel{"Test.Cleared"};
    ChannelBase::SetRaiseObserver(nullptr);
    channel.Raise();
    EXPECT_TRUE(heard.empty());
}

}  // namespace
