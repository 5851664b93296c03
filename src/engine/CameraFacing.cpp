/*
 * Keeps a dense list of transforms and turns them toward their cameras in one pass. Handles stay
 * valid while entries move, because slots_ maps a handle to its entry's current index. A turn
 * tries the cheapest way first: nothing changed, then same world points, then a full look
 * rotation. The last two record the pose they leave for the next pass to compare with.
 */
#include "engine/CameraFacing.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

CameraFacing::Handle CameraFacing::Add(const Component& owner, Transform& facing, const Transform& camera,
                                       bool onlyWhileShown) {
    Handle handle;
    if (!freeHandles_.empty()) {
        handle = freeHandles_.back();
        freeHandles_.pop_back();
    } else {
        handle = static_cast<Handle>(slots_.size());
        slots_.push_back(kNone);
    }
    // Taken before emplace_back, while the size is still the index the new entry will get.
    slots_[static_cast<size_t>(handle)] = static_cast<int>(entries_.size());
    Entry& e = entries_.emplace_back();
    e.owner = &owner;
    e.facing = &facing;
    e.camera = &camera;
    e.handle = handle;
    e.onlyWhileShown = onlyWhileShown;
    return handle;
}

void CameraFacing::Remove(Handle& handle) {
    const Handle h = handle;
    handle = kNone;
    if (h < 0 || static_cast<size_t>(h) >= slots_.size() || slots_[static_cast<size_t>(h)] == kNone) return;
    const size_t i = static_cast<size_t>(slots_[static_cast<size_t>(h)]);
    // The last entry fills the gap, so removal costs the same at any size. Removing index 1 of 4
    // moves entry 3 to index 1, and its slot must follow or its handle would point past the end.
    if (i + 1 != entries_.size()) {
        entries_[i] = entries_.back();
        slots_[static_cast<size_t>(entries_[i].handle)] = static_cast<int>(i);
    }
    entries_.pop_back();
    slots_[static_cast<size_t>(h)] = kNone;
    freeHandles_.push_back(h);
}

void CameraFacing::Run() {
    counts_ = {};
    // Nothing in the pass moves a camera, so each is asked for its position once.
    const Transform* camera = nullptr;
    Vector3 cameraAt;
    for (Entry& e : entries_) {
        // The conditions under which the holders' LateUpdates turned their bars.
        if (!e.owner->started_ || !e.owner->liveEnabled_) continue;
        if (e.onlyWhileShown && !e.facing->gameObject().activeInHierarchy()) continue;
        // Only the previous entry's camera is remembered, so entries that alternate between
        // cameras are still right but fetch the position again.
        if (e.camera != camera) {
            camera = e.camera;
            cameraAt = camera->position();
        }
        Turn(e, cameraAt);
    }
}

void CameraFacing::Turn(Entry& e, Vector3 cameraAt) {
    if (Unchanged(e, cameraAt)) {
        ++counts_.kept;
        return;
    }
    // Transform::LookAt taken apart, so that its look rotation can be kept: the same
    // position, the same direction test, the same LookRotation and SetRotation.
    const Vector3 at = e.facing->position();
    if (e.remembered && SameBits(at, e.worldAt) && SameBits(cameraAt, e.cameraAt)) {
        if (!e.lookedAway) e.facing->SetRotation(e.look);
        ++counts_.reused;
    } else {
        const Vector3 dir = cameraAt - at;
        // The length is squared: below 1e-12 means closer than a millionth of a unit, too short to
        // give a direction.
        e.lookedAway = dir.sqrMagnitude() < 1e-12f;
        if (!e.lookedAway) {
            e.look = Quaternion::LookRotation(dir, Vector3::up());
            e.facing->SetRotation(e.look);
        }
        ++counts_.looked;
    }
    // Must come after SetRotation, since it stores the local rotation the turn left behind.
    Remember(e, cameraAt, at);
}

bool CameraFacing::Unchanged(const Entry& e, Vector3 cameraAt) {
    if (e.ancestorCount == kUncached || !SameBits(cameraAt, e.cameraAt)) return false;
    const Transform& f = *e.facing;
    // Someone else may have set the rotation since; then it must be turned back.
    if (!SameBits(f.localRotation(), e.result) || !SameBits(f.localPosition(), e.localAt)) return false;
    const Transform* t = f.parent();
    for (int i = 0; i < e.ancestorCount; ++i, t = t->parent()) {
        const Pose& p = e.ancestors[i];
        // Also catches a chain that has become shorter: t is then null and differs from the
        // remembered ancestor, so it is never dereferenced.
        if (t != p.transform) return false;
        if (!SameBits(t->localPosition(), p.position) || !SameBits(t->localRotation(), p.rotation) ||
            !SameBits(t->localScale(), p.scale))
            return false;
    }
    // Anything left above the remembered ancestors means the chain has grown since.
    return t == nullptr;
}

void CameraFacing::Remember(Entry& e, Vector3 cameraAt, Vector3 worldAt) {
    const Transform& f = *e.facing;
    e.remembered = true;
    e.cameraAt = cameraAt;
    e.worldAt = worldAt;
    e.localAt = f.localPosition();
    e.result = f.localRotation();
    int n = 0;
    for (const Transform* t = f.parent(); t; t = t->parent(), ++n) {
        // Three ancestors fit; a fourth marks the entry uncached. The fields set above stay valid,
        // so such an entry can still reuse its look rotation.
        if (n == kMaxAncestors) {
            e.ancestorCount = kUncached;
            return;
        }
        e.ancestors[n] = {t, t->localPosition(), t->localRotation(), t->localScale()};
    }
    e.ancestorCount = static_cast<uint8_t>(n);
}

}  // namespace engine
