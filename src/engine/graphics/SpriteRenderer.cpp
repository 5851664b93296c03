/*
 * Awake adds this object to its world's sprite list; OnDestroy removes the same pointer.
 */
#include "engine/graphics/SpriteRenderer.h"

#include "engine/World.h"

namespace engine {

void SpriteRenderer::Awake() {
    world().drawables().sprites.Add(this);
}

void SpriteRenderer::OnDestroy() {
    world().drawables().sprites.Remove(this);
}

}  // namespace engine
