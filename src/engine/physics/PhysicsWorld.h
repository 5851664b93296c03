#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/BroadPhaseGrid.h"
#include "engine/physics/PairSet.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
class World;

// The colliders and rigid bodies of one world. Once a frame (the world's Triggers phase)
// it moves the bodies, re-reads the colliders whose pose or shape changed, and calls
// OnTriggerEnter on both objects of every pair that began to overlap, where at least one
// side is a trigger. Colliders that did not move stay put in the grid and are never
// tested against each other again, so a frame costs in proportion to what moved (plus
// nothing per collider that stayed put: transforms report what moved).
//
// Colliders that have stayed put for a while (a map's cells) settle into a grid of their
// own, apart from the ones that move (units). A mover keeps the list of settled colliders
// reaching into a box a little larger than its shape: while it stays inside, its pass
// tests only those and never walks the settled grid. It looks again when it leaves the
// box, or when something settles, wakes or goes near it.
class PhysicsWorld {
public:
    static constexpr float kDefaultCellSize = 4.0f;
    static constexpr int kAllLayers = -1;
    // Passes a collider must stay put before it settles (five seconds at 30 fps). Long
    // enough that a unit standing through a fight stays among the movers, since each
    // settling or waking makes the movers around it look their neighbours up again; a map
    // settles once, a few seconds into its level.
    static constexpr int kSettlePasses = 150;

    explicit PhysicsWorld(World& world, float cellSize = kDefaultCellSize);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() const { return *world_; }

    float cellSize() const { return settled_.cellSize(); }
    // Rebuilds the grid; about twice the size of a typical moving collider works well.
    void SetCellSize(float cellSize);
    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g) { gravity_ = g; }

    // The frame's physics: rigid bodies move, then the contact pass runs.
    void Step(float deltaTime);
    // Re-reads moved colliders and reports the trigger pairs that began to overlap since
    // the last pass, in order of the pair's (lower, higher) collider id. Pairs that stopped
    // overlapping, or lost a collider to disabling, are forgotten, so they report again
    // when they next meet.
    void UpdateContacts();
    // Re-reads every collider's transform now. Queries otherwise see the poses of the last
    // contact pass, plus colliders enabled or edited since.
    void SyncTransforms();

    // Nearest collider the ray enters within maxDistance, among colliders whose object's
    // layer bit is set in layerMask (kAllLayers for all); triggers included. A ray that
    // starts inside a collider does not hit that collider.
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
    // Colliders touching the sphere (triggers included), in id order.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers);

    // Whether the contact pass currently holds the pair as overlapping (it holds only pairs
    // with a trigger).
    bool AreTouching(const Collider& a, const Collider& b) const;
    size_t colliderCount() const { return proxies_.size() - free_.size(); }
    size_t contactCount() const { return contactKeys_.size(); }

    struct PassStats {
        int moved = 0;      // colliders re-read and tested this pass
        int pairTests = 0;  // exact shape tests run
        int enters = 0;     // enter events found (before any were skipped by handlers)
        int searches = 0;   // movers that looked their settled neighbours up in the grid again
    };
    const PassStats& lastPass() const { return lastPass_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Transform;

    // What a sync reads per collider; the transform is null in a free slot.
    struct PollEntry {
        const Transform* transform = nullptr;
        bool dirty = false;  // enabled or edited, in dirty_: re-read at the next sync
        bool moved = false;  // its transform moved, in movedDirty_: re-read at the next pass
    };
    // What the pair search reads for every candidate before it knows the pair is close.
    struct HotEntry {
        Bounds bounds{};
        uint32_t stamp = 0;
        uint32_t moveOrder = 0;  // place among this pass's movers, from 1; 0 when it did not move
    };
    // A settled collider as a mover sees it: what the pass reads of it, in one place.
    struct Neighbour {
        Bounds bounds;
        uint32_t slot;
        uint32_t id;
        Collider* collider;
    };
    // A settled collider as filed in a cell of settled_, with what a mover's list takes
    // of it, so that making a list reads the cells and nothing else. x0, z0 is the first
    // cell it covers: a list meets it once, in the first cell both cover.
    struct SettledEntry {
        Neighbour near;
        const GameObject* object;
        int x0, z0;
        bool trigger;
        int group;
    };
    // How far a mover's list of settled neighbours looks past its box, in grid cells: it
    // can wander that far before it must look again.
    static constexpr float kNearSlack = 0.25f;
    struct Proxy {
        Collider* collider = nullptr;
        const GameObject* object = nullptr;
        uint32_t id = 0;
        BroadPhaseGrid::CellRange cells;
        bool inGrid = false;  // held in cells, or else in large_ once placed
        bool large = false;
        bool trigger = false;
        bool moved = false;         // re-read since the last pass: the pass tests its pairs
        bool settled = false;       // stayed put long enough: belongs in the settled grid
        bool inSettled = false;     // placed in settled_ rather than a moving grid
        bool listed = false;        // in awake_ (kept across reuse of the slot)
        bool filedTrigger = false;  // a mover filed in movingTriggers_ rather than movingSolids_
        int group = 0;              // the collider's contact group as of its last re-read
        uint16_t stillPasses = 0;
        std::vector<uint32_t> contacts;  // slots of the partners it overlaps
        // While nearValid, near holds the settled colliders reaching into nearBox (its box
        // when the list was made, widened on the ground plane) that it could make a pair
        // with, for the trigger flag it had then.
        std::vector<Neighbour> near;
        Bounds nearBox{};
        bool nearValid = false;
        bool nearTrigger = false;
    };
    struct Enter {
        uint32_t idA, idB;  // idA < idB
        Collider* a;
        Collider* b;
    };

    // Shapes covering more cells than this skip the grid and are tested against every
    // moving collider instead (a state outline over the whole map).
    static constexpr int64_t kMaxCellsInGrid = 64;

    void Register(Collider& c);
    void Unregister(Collider& c);
    void MarkDirty(Collider& c);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    // Re-reads what was enabled or edited; queries see moves only after the next pass.
    void SyncDirty();
    // Re-reads that and everything whose transform moved (the contact pass).
    void SyncAll();
    uint32_t NextStamp();
    // A transform's pose or parent changed: every collider at it or below is re-read at
    // the next sync. Each subtree is walked once per sync however often it moves.
    void TransformMoved(Transform& t);
    void MarkMoved(uint32_t slot);
    void Refresh(uint32_t slot);
    void Place(uint32_t slot);
    void Unplace(uint32_t slot);
    void Reset(Proxy& p);
    void ListAwake(uint32_t slot);
    BroadPhaseGrid& MovingGrid(const Proxy& p) { return p.filedTrigger ? movingTriggers_ : movingSolids_; }
    void SettleStill();
    void SettledChanged(const BroadPhaseGrid::CellRange& cells);
    void FileSettled(uint32_t slot);
    void UnfileSettled(uint32_t slot);
    void RefreshNear(uint32_t slot);
    void FindContactsOf(uint32_t slot);
    bool StillTouching(uint32_t a, uint32_t b) const;
    // Whether two colliders may make a pair at all: one a trigger, on different objects,
    // not of one contact group.
    static bool MayPair(bool triggerA, bool triggerB, const GameObject* a, const GameObject* b, int groupA,
                        int groupB);
    void AddContact(uint32_t a, uint32_t b);
    void RemoveContact(uint32_t a, uint32_t b);
    void Dispatch(const std::vector<Enter>& events);
    template <typename F>
    void ForEachCandidate(const BroadPhaseGrid::CellRange& cells, F&& f) const;
    static bool InLayerMask(const Collider& c, int layerMask);
    static uint64_t PairKey(uint32_t idA, uint32_t idB);

    World* world_;
    // Colliders that moved lately, the triggers apart: a solid mover (a unit's notice
    // volume) makes pairs with triggers only, and need not look at the other solids.
    BroadPhaseGrid movingSolids_;
    BroadPhaseGrid movingTriggers_;
    BroadPhaseGrid settled_;                                 // colliders that stayed put
    std::vector<std::vector<SettledEntry>> settledEntries_;  // by cell of settled_
    Vector3 gravity_{0, -9.81f, 0};
    // Indexed by slot, side by side: what every frame reads apart from the rest.
    std::vector<PollEntry> poll_;
    std::vector<HotEntry> hot_;
    std::vector<Proxy> proxies_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> dirty_;
    std::vector<uint32_t> movedDirty_;
    std::vector<uint32_t> large_;
    std::vector<uint32_t> awake_;  // slots in the moving grids, watched until they settle
    std::vector<uint32_t> moved_;  // refreshed since the last pass
    std::vector<uint32_t> passOrder_;
    std::vector<Enter> enters_;
    PairSet contactKeys_;
    std::vector<Rigidbody*> bodies_;
    uint32_t nextId_ = 0;
    uint32_t stamp_ = 0;
    uint32_t syncPass_ = 1;  // transforms notified in this pass need no second walk
    PassStats lastPass_;
};

}  // namespace engine
