#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Component;
class Transform;

// Health bars and the like that turn to face a camera, all in one pass at the end of the
// LateUpdates instead of a LookAt each from every holder's LateUpdate. A transform is
// turned in exactly the frames its owner would have had its LateUpdate (started, live and,
// if asked, the transform shown), by the same Transform::LookAt as before, so nothing a
// player sees moves by a bit. What makes the pass cheap is what does not move: a bar whose
// own pose, ancestors and camera are bitwise as they were when it was last turned keeps its
// rotation with no quaternion work, and one that only had its parent turned under it (a
// unit turning in place) keeps the look rotation it had and only re-expresses it locally.
//
// Turning order is unspecified: a facing transform must not hold another facing one or its
// camera (health bars are leaves). Owners add in OnEnable and remove in OnDisable, so only
// the live ones are visited.
class CameraFacing {
public:
    using Handle = int;
    static constexpr Handle kNone = -1;

    // `facing` turns toward `camera` each frame `owner` would have its LateUpdate; with
    // `onlyWhileShown`, only in those frames in which `facing` is active in the hierarchy.
    Handle Add(const Component& owner, Transform& facing, const Transform& camera, bool onlyWhileShown);
    // Forgets the entry and sets the handle to kNone; kNone is ignored.
    void Remove(Handle& handle);

    // The pass; the world runs it right after the LateUpdates.
    void Run();

    size_t size() const { return entries_.size(); }
    // How the entries of the last pass went: turned by a full LookAt, re-expressed from the
    // look rotation they had, left as they were.
    struct Counts {
        int looked = 0, reused = 0, kept = 0;
    };
    Counts lastCounts() const { return counts_; }

private:
    // Ancestors remembered: the game's bars have two (holder, container). A deeper bar is
    // turned every frame, which is always right, only not cheap.
    static constexpr int kMaxAncestors = 3;
    static constexpr uint8_t kUncached = 0xff;

    struct Pose {
        const Transform* transform = nullptr;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    struct Entry {
        const Component* owner = nullptr;
        Transform* facing = nullptr;
        const Transform* camera = nullptr;
        Handle handle = kNone;
        bool onlyWhileShown = false;
        bool remembered = false;  // cameraAt, worldAt and look hold the last turn
        // What the entry was last turned from and to. `ancestorCount` is kUncached until
        // the first turn and for chains deeper than kMaxAncestors.
        uint8_t ancestorCount = kUncached;
        bool lookedAway = false;  // the camera sat on the bar: LookAt left it alone
        Vector3 cameraAt;
        Vector3 worldAt;
        Vector3 localAt;
        Quaternion look;    // world rotation LookAt computed
        Quaternion result;  // local rotation it left
        Pose ancestors[kMaxAncestors];
    };

    void Turn(Entry& e, Vector3 cameraAt);
    static bool Unchanged(const Entry& e, Vector3 cameraAt);
    static void Remember(Entry& e, Vector3 cameraAt, Vector3 worldAt);

    std::vector<Entry> entries_;
    // Handle -> index into entries_, or kNone for a free handle.
    std::vector<int> slots_;
    std::vector<Handle> freeHandles_;
    Counts counts_;
};

}  // namespace engine
