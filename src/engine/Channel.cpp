#include "engine/Channel.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<ChannelBase*>& Registry() {
    static std::vector<ChannelBase*> all;
    return all;
}
}  // namespace

ChannelBase::ChannelBase(std::string name) : name_(std::move(name)) { Registry().push_back(this); }

ChannelBase::~ChannelBase() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<ChannelBase*>& ChannelBase::All() { return Registry(); }

void ChannelBase::ClearAll() {
    for (ChannelBase* c : Registry()) c->Clear();
}

ChannelBase* ChannelBase::Find(std::string_view name) {
    for (ChannelBase* c : Registry())
        if (c->name() == name) return c;
    return nullptr;
}

}  // namespace engine
