/*
 * Caches the pedestal's collider when it wakes and passes a tint on to its mesh, if it has one.
 */
#include "bases/TurrelPedestal.h"

#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"

namespace game {

void TurrelPedestal::Awake() {
    collider_ = gameObject().GetComponent<engine::Collider>();
}

void TurrelPedestal::SetChangeMeshColor(engine::Color color) {
    if (changeMeshRenderer) changeMeshRenderer->material().SetColor(MeshColor, color);
}

}  // namespace game
