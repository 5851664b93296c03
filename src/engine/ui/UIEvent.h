#pragma once

#include <functional>
#include <vector>

namespace engine {

// The listener list of a UI control (a button's click, a slider's change). Listeners run in
// the order they were added; a listener added or removed while the event runs takes effect
// from the next invocation.
template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
