#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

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
// the process-wide list, so that a world teardown can empty every channel at once.
class ChannelBase {
public:
    explicit ChannelBase(std::string name);
    virtual ~ChannelBase();
    ChannelBase(const ChannelBase&) = delete;
    ChannelBase& operator=(const ChannelBase&) = delete;

    const std::string& name() const { return name_; }
    virtual size_t count() const = 0;
    virtual void Clear() = 0;

    // Every channel that exists in the process, in construction order.
    static const std::vector<ChannelBase*>& All();
    static void ClearAll();
    static ChannelBase* Find(std::string_view name);

private:
    std::string name_;
};

// A multicast callback list owned by one class as a static member. Raise calls the list as
// it stood when the raise began, in subscription order; handlers that subscribe or
// unsubscribe during a raise change only later raises. The same (owner, handler) pair may
// be subscribed more than once and is then called once per copy.
template <typename... Args>
class Channel final : public ChannelBase {
public:
    using Handler = std::function<void(Args...)>;

    explicit Channel(std::string name) : ChannelBase(std::move(name)) {}

    template <typename T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Add(KeyOf(owner, method), [owner, method](Args... args) { (owner->*method)(args...); });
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
    void Add(SubscriptionKey key, Handler handler) {
        Writable().push_back(Entry{key, std::move(handler)});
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
        if (!subs_ || subs_->empty()) return;
        // Holding a reference to the current list makes later changes copy it first.
        std::shared_ptr<const std::vector<Entry>> snapshot = subs_;
        for (const auto& e : *snapshot) e.handler(args...);
    }

    size_t count() const override { return subs_ ? subs_->size() : 0; }
    void Clear() override { subs_.reset(); }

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
        SubscriptionKey key;
        Handler handler;
    };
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
