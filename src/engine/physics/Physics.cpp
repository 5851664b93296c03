/*
 * Forwards static queries to the newest entry of one shared list, which PhysicsWorld's constructor
 * and destructor keep up to date.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

std::vector<PhysicsWorld*>& Worlds() {
    // Built on first call, so it exists however early a world attaches.
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

}  // namespace

void Physics::Attach(PhysicsWorld* world) {
    Worlds().push_back(world);
}

void Physics::Detach(PhysicsWorld* world) {
    // Worlds may die in any order: after A, B attach, losing B makes A current again.
    std::erase(Worlds(), world);
}

PhysicsWorld* Physics::current() {
    return Worlds().empty() ? nullptr : Worlds().back();
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
    PhysicsWorld* w = current();
    return w && w->Raycast(ray, maxDistance, layerMask, hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    PhysicsWorld* w = current();
    return w ? w->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

}  // namespace engine
