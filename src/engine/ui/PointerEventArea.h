#pragma once

#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class PointerEventType { PointerDown, PointerUp, PointerClick, Drag };

// A screen area with entries for pointer events: what a press, a drag (every frame the
// pointer moves while pressed on it) or a release runs. Entries run in list order.
class PointerEventArea : public Selectable {
public:
    struct Entry {
        PointerEventType eventID;
        UIEvent<const PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    void Add(PointerEventType type, UIEvent<const PointerEventData&>::Listener listener) {
        Entry e{type, {}};
        e.callback.AddListener(std::move(listener));
        triggers.push_back(std::move(e));
    }

    void OnPointerDown(const PointerEventData& e) override { Fire(PointerEventType::PointerDown, e); }
    void OnDrag(const PointerEventData& e) override { Fire(PointerEventType::Drag, e); }
    void OnPointerUp(const PointerEventData& e, bool over) override {
        Fire(PointerEventType::PointerUp, e);
        if (over) Fire(PointerEventType::PointerClick, e);
    }

private:
    void Fire(PointerEventType type, const PointerEventData& e) {
        if (!IsInteractable()) return;
        // A copy: an entry may clear the list it runs from.
        const std::vector<Entry> entries = triggers;
        for (const Entry& entry : entries)
            if (entry.eventID == type) entry.callback.Invoke(e);
    }
};

}  // namespace engine
