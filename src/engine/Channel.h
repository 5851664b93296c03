#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Component;
class World;

// Identifies one handler of one listener: the instance plus the member function (or any
// other key the caller picks). Two subscriptions match when both parts are equal.
struct SubscriptionKey {
    const void* owner = nullptr;
    const std::type_info* type = nullptr;
    unsigned char op[2 * sizeof(void*)] = {};

    bool operator==(const SubscriptionKey& o) const {
        return owner == o.owner && (type == o.type || (type && o.type && *type == *o.type)) &&
               std::memcmp(op, o.op, sizeof(op)) == 0;
    }
};

// The part of a channel that does not depend on its payload: its name and its place in
// the process-wide list, so that a world going away can take its listeners out of every
// channel at once.
class ChannelBase {
public:
    explicit ChannelBase(std::string name);
    virtual ~ChannelBase();
    ChannelBase(const ChannelBase&) = delete;
    ChannelBase& operator=(const ChannelBase&) = delete;

    const std::string& name() const { return name_; }
    virtual size_t count() const = 0;
    virtual void Clear() = 0;
    // Removes the subscriptions that belong to `world`.
    virtual void DropWorld(const World& world) = 0;

    // Every channel that exists in the process, in construction order.
    static const std::vector<ChannelBase*>& All();
    static void ClearAll();
    // Takes the listeners of `world` out of every channel; those of other worlds, and the
    // ones that belong to no world, stay.
    static void DropWorldEverywhere(const World& world);
    static ChannelBase* Find(std::string_view name);

    // Hears every raise of every channel (the simulator's event stream), before the handlers
    // run, with the payload as a JSON array: numbers as numbers, enumerations by the name
    // their ToString gives, vectors and colours as arrays, references and callbacks as null.
    // Unset, a raise costs one test of a static pointer.
    using RaiseObserver = void (*)(const ChannelBase& channel, std::string_view payloadJson, void* context);
    static void SetRaiseObserver(RaiseObserver observer, void* context = nullptr);

    // The pieces of the payload's JSON, public for the formatter below.
    static void AppendJson(std::string& out, bool v);
    static void AppendJson(std::string& out, long long v);
    static void AppendJson(std::string& out, unsigned long long v);
    static void AppendJson(std::string& out, double v);
    static void AppendJson(std::string& out, float v);
    static void AppendJson(std::string& out, std::string_view text);
    static void AppendJson(std::string& out, Vector2 v);
    static void AppendJson(std::string& out, Vector3 v);
    static void AppendJson(std::string& out, Quaternion v);
    static void AppendJson(std::string& out, Color v);

protected:
    static inline RaiseObserver observer_ = nullptr;
    static inline void* observerContext_ = nullptr;

private:
    std::string name_;
};

namespace channel_json {

template <typename T>
concept Named = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string_view>;
};

template <typename T>
void Append(std::string& out, const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        ChannelBase::AppendJson(out, v);
    } else if constexpr (std::is_enum_v<D>) {
        if constexpr (Named<D>)
            ChannelBase::AppendJson(out, std::string_view(ToString(v)));
        else
            ChannelBase::AppendJson(out, static_cast<long long>(v));
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        ChannelBase::AppendJson(out, static_cast<long long>(v));
    } else if constexpr (std::is_integral_v<D>) {
        ChannelBase::AppendJson(out, static_cast<unsigned long long>(v));
    } else if constexpr (std::is_floating_point_v<D>) {
        ChannelBase::AppendJson(out, v);
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        ChannelBase::AppendJson(out, std::string_view(v));
    } else if constexpr (std::is_same_v<D, Vector2> || std::is_same_v<D, Vector3> ||
                         std::is_same_v<D, Quaternion> || std::is_same_v<D, Color>) {
        ChannelBase::AppendJson(out, v);
    } else {
        out += "null";  // references to scene objects, callbacks
    }
}

template <typename... Args>
std::string Payload(const Args&... args) {
    std::string out = "[";
    bool first = true;
    ((out += first ? "" : ", ", first = false, Append(out, args)), ...);
    out += "]";
    return out;
}

}  // namespace channel_json

// A multicast callback list owned by one class as a static member. Raise calls the list as
// it stood when the raise began, in subscription order; handlers that subscribe or
// unsubscribe during a raise change only later raises. The same (owner, handler) pair may
// be subscribed more than once and is then called once per copy.
//
// A subscription belongs to a world: a component's to the world of its object, a plain
// handler's to the world it is added for. When that world is torn down its subscriptions
// go with it, so a second world alive at the time keeps hearing. A handler added without
// a world stays until it is removed.
template <typename... Args>
class Channel final : public ChannelBase {
public:
    using Handler = std::function<void(Args...)>;

    explicit Channel(std::string name) : ChannelBase(std::move(name)) {}

    template <typename T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Push(WorldOf(owner), KeyOf(owner, method),
             [owner, method](Args... args) { (owner->*method)(args...); });
    }
    template <typename T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        Remove(KeyOf(owner, method));
    }
    template <typename T>
    bool IsSubscribed(T* owner, void (T::*method)(Args...)) const {
        return Contains(KeyOf(owner, method));
    }

    // Generic form for listeners that are not member functions (tests, tools, bridges).
    void Add(SubscriptionKey key, Handler handler) { Push(nullptr, key, std::move(handler)); }
    void Add(const World& world, SubscriptionKey key, Handler handler) {
        Push(&world, key, std::move(handler));
    }
    void Remove(const SubscriptionKey& key) {
        if (!subs_) return;
        for (size_t i = subs_->size(); i-- > 0;) {
            if ((*subs_)[i].key == key) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    bool Contains(const SubscriptionKey& key) const {
        if (!subs_) return false;
        for (const auto& e : *subs_)
            if (e.key == key) return true;
        return false;
    }

    void Raise(Args... args) const {
        if (observer_) [[unlikely]]
            observer_(*this, channel_json::Payload(args...), observerContext_);
        if (!subs_ || subs_->empty()) return;
        // Holding a reference to the current list makes later changes copy it first.
        std::shared_ptr<const std::vector<Entry>> snapshot = subs_;
        for (const auto& e : *snapshot) e.handler(args...);
    }

    size_t count() const override { return subs_ ? subs_->size() : 0; }
    void Clear() override { subs_.reset(); }
    void DropWorld(const World& world) override {
        if (!subs_) return;
        const auto ofWorld = [&world](const Entry& e) { return e.world == &world; };
        if (std::none_of(subs_->begin(), subs_->end(), ofWorld)) return;
        std::erase_if(Writable(), ofWorld);
    }

    template <typename T, typename M>
    static SubscriptionKey KeyOf(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(SubscriptionKey::op));
        SubscriptionKey k;
        k.owner = owner;
        k.type = &typeid(M);
        std::memcpy(k.op, &method, sizeof(M));
        return k;
    }

private:
    struct Entry {
        const World* world;
        SubscriptionKey key;
        Handler handler;
    };
    template <typename T>
    static const World* WorldOf(T* owner) {
        if constexpr (std::is_base_of_v<Component, T>)
            return &owner->world();
        else
            return nullptr;
    }
    void Push(const World* world, SubscriptionKey key, Handler handler) {
        Writable().push_back(Entry{world, key, std::move(handler)});
    }
    std::vector<Entry>& Writable() {
        if (!subs_)
            subs_ = std::make_shared<std::vector<Entry>>();
        else if (subs_.use_count() > 1)
            subs_ = std::make_shared<std::vector<Entry>>(*subs_);
        return *subs_;
    }

    std::shared_ptr<std::vector<Entry>> subs_;
};

}  // namespace engine
