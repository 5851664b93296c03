#pragma once

#include <tuple>
#include <vector>

#include "engine/Channel.h"

namespace testing_support {

// Records every raise of one channel while it lives. Payloads are kept as tuples; a
// channel without payload records empty tuples, so size() counts its raises.
template <typename... Args>
class ChannelProbe {
public:
    explicit ChannelProbe(engine::Channel<Args...>& channel) : channel_(&channel) {
        key_.owner = this;
        channel_->Add(key_, [this](Args... args) { raises_.emplace_back(args...); });
    }
    ~ChannelProbe() { channel_->Remove(key_); }
    ChannelProbe(const ChannelProbe&) = delete;
    ChannelProbe& operator=(const ChannelProbe&) = delete;

    std::size_t size() const { return raises_.size(); }
    const std::vector<std::tuple<std::decay_t<Args>...>>& raises() const { return raises_; }
    const std::tuple<std::decay_t<Args>...>& last() const { return raises_.back(); }
    void clear() { raises_.clear(); }

private:
    engine::Channel<Args...>* channel_;
    engine::SubscriptionKey key_;
    std::vector<std::tuple<std::decay_t<Args>...>> raises_;
};

}  // namespace testing_support
