/*
 * Awake adds this object to its world's label list; OnDestroy removes that pointer.
 */
#include "engine/graphics/WorldLabel.h"

#include "engine/World.h"

namespace engine {

void WorldLabel::Awake() {
    world().drawables().labels.Add(this);
}

void WorldLabel::OnDestroy() {
    world().drawables().labels.Remove(this);
}

}  // namespace engine
