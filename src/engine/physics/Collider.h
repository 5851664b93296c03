#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/Bounds.h"

namespace engine {

class PhysicsWorld;
class Transform;
struct SphereShape;

enum class ColliderType { Sphere, Box, Cylinder, PolygonPrism };

// A shape that physics sees while the component is enabled and its object is active in
// the hierarchy. Colliders never push each other apart; they report trigger contacts
// (when either side is a trigger) and answer ray and overlap queries. The world shape
// follows the object's transform and is re-read once per frame by the contact pass.
class Collider : public Component {
public:
    ~Collider() override;

    ColliderType type() const { return type_; }
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    // Colliders that share a group other than 0 never touch: a crowd of one side, whose
    // members have nothing to tell each other, keeps no pairs in the contact pass.
    int contactGroup() const { return contactGroup_; }
    void SetContactGroup(int group);

    // Stable order of colliders within a world (contact events are sorted by it); 0 until
    // the collider is first enabled.
    uint32_t id() const { return id_; }
    // World bounds as of the last physics sync.
    const Bounds& bounds() const { return bounds_; }

    // Exact overlap of the two world shapes as of the last sync; ignores trigger flags.
    static bool Overlap(const Collider& a, const Collider& b);
    static bool Overlap(const SphereShape& sphere, const Collider& c);
    // Entry point of a ray into the world shape as of the last sync; a ray that starts
    // inside the shape does not hit it.
    bool RaycastShape(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const;

    // Registration with the world's physics; sealed so that a shape can never drop out of
    // the contact pass by an override forgetting to call up.
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    Collider(ColliderType type, Vector3 center) : type_(type), center_(center) { isCollider_ = true; }
    // A shape parameter changed: the next sync re-reads this collider even if its
    // transform stayed put.
    void MarkDirty();
    // Rebuilds the world shape from the transform and returns its bounds.
    virtual Bounds ComputeWorldShape(const Transform& t) = 0;

    // Where upright shapes (cylinders, prisms) stand: they keep only the transform's turn
    // about the vertical axis, so a tilted parent never tips a hex cell over.
    struct UprightFrame {
        Vector3 position;
        float cosYaw = 1, sinYaw = 0;
        Vector3 scale = Vector3::one();
        static UprightFrame Of(const Transform& t);
        // Local point (scaled, turned, placed) to world.
        Vector3 Apply(Vector3 local) const;
    };

private:
    friend class PhysicsWorld;

    ColliderType type_;
    bool isTrigger_ = false;
    int contactGroup_ = 0;
    Vector3 center_;
    Bounds bounds_;
    PhysicsWorld* physics_ = nullptr;
    int slot_ = -1;
    uint32_t id_ = 0;
};

}  // namespace engine
