#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/CharConvCompat.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereShape.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world, float cellSize)
    : world_(&world), movingSolids_(cellSize), movingTriggers_(cellSize), settled_(cellSize) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders normally leave through OnDisable before the world goes; any still here
    // must not call back into a dead registry.
    for (uint32_t s = 0; s < proxies_.size(); ++s)
        if (Proxy& p = proxies_[s]; p.collider) {
            const_cast<Transform*>(poll_[s].transform)->AddWatched(-1);
            --const_cast<Transform*>(poll_[s].transform)->ownColliders_;
            p.collider->physics_ = nullptr;
            p.collider->slot_ = -1;
        }
}

void PhysicsWorld::SetCellSize(float cellSize) {
    for (uint32_t s = 0; s < proxies_.size(); ++s)
        if (proxies_[s].collider) Unplace(s);
    movingSolids_ = BroadPhaseGrid(cellSize);
    movingTriggers_ = BroadPhaseGrid(cellSize);
    settled_ = BroadPhaseGrid(cellSize);
    settledEntries_.clear();
    for (Proxy& p : proxies_) p.nearValid = false;
    for (uint32_t s = 0; s < proxies_.size(); ++s)
        if (proxies_[s].collider && !poll_[s].dirty) Place(s);
}

uint64_t PhysicsWorld::PairKey(uint32_t idA, uint32_t idB) {
    if (idA > idB) std::swap(idA, idB);
    return (uint64_t{idA} << 32) | idB;
}

// --- registration --------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c.slot_ >= 0) return;
    if (c.id_ == 0) c.id_ = ++nextId_;
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(proxies_.size());
        proxies_.emplace_back();
        poll_.emplace_back();
        hot_.emplace_back();
    }
    Proxy& p = proxies_[slot];
    Reset(p);
    // A new collider starts out settled: a map being built goes straight into the settled
    // grid, and a unit wakes on its first step.
    p.settled = true;
    p.collider = &c;
    p.object = &c.gameObject();
    p.id = c.id_;
    poll_[slot] = PollEntry{};
    poll_[slot].transform = &c.transform();
    poll_[slot].dirty = true;
    hot_[slot] = HotEntry{};
    dirty_.push_back(slot);
    c.slot_ = static_cast<int>(slot);
    c.physics_ = this;
    Transform& t = c.transform();
    ++t.ownColliders_;
    t.AddWatched(1);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.slot_ < 0 || c.physics_ != this) return;
    uint32_t slot = static_cast<uint32_t>(c.slot_);
    Proxy& p = proxies_[slot];
    while (!p.contacts.empty()) RemoveContact(slot, p.contacts.back());
    Unplace(slot);
    Transform& t = *const_cast<Transform*>(poll_[slot].transform);
    --t.ownColliders_;
    t.AddWatched(-1);
    Reset(p);
    poll_[slot] = PollEntry{};
    free_.push_back(slot);
    c.slot_ = -1;
}

void PhysicsWorld::Reset(Proxy& p) {
    // The lists keep their room, so colliders coming and going (units spawning and dying)
    // do not allocate once the world has seen as many; the slot stays in awake_ if it was.
    std::vector<uint32_t> contacts = std::move(p.contacts);
    std::vector<Neighbour> near = std::move(p.near);
    const bool listed = p.listed;
    p = Proxy{};
    contacts.clear();
    near.clear();
    p.contacts = std::move(contacts);
    p.near = std::move(near);
    p.listed = listed;
}

void PhysicsWorld::MarkDirty(Collider& c) {
    PollEntry& p = poll_[static_cast<uint32_t>(c.slot_)];
    if (p.dirty) return;
    p.dirty = true;
    dirty_.push_back(static_cast<uint32_t>(c.slot_));
}

void PhysicsWorld::MarkMoved(uint32_t slot) {
    PollEntry& p = poll_[slot];
    if (p.moved || p.dirty) return;
    p.moved = true;
    movedDirty_.push_back(slot);
}

void PhysicsWorld::TransformMoved(Transform& t) {
    // A subtree reported in this pass has all its colliders listed already: later moves
    // of it, or of a parent above it, change nothing more until the next sync.
    if (t.notifiedPass_ == syncPass_) return;
    t.notifiedPass_ = syncPass_;
    if (t.ownColliders_ != 0)
        for (const auto& component : t.gameObject().components())
            if (component->isCollider_) {
                auto& c = static_cast<Collider&>(*component);
                if (c.physics_ == this && c.slot_ >= 0) MarkMoved(static_cast<uint32_t>(c.slot_));
            }
    for (Transform* child : t.children())
        if (child->watchedBelow_ != 0) TransformMoved(*child);
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    std::erase(bodies_, &body);
}

// --- poses and the grid --------------------------------------------------------------

void PhysicsWorld::Refresh(uint32_t slot) {
    Proxy& p = proxies_[slot];
    PollEntry& e = poll_[slot];
    Collider& c = *p.collider;
    e.dirty = false;
    e.moved = false;
    const Bounds before = hot_[slot].bounds;
    const bool wasTrigger = p.trigger;
    const int wasGroup = p.group;
    c.bounds_ = c.ComputeWorldShape(*e.transform);
    hot_[slot].bounds = c.bounds_;
    p.trigger = c.isTrigger();
    p.group = c.contactGroup();
    // Its own list of settled neighbours left out those of its old group.
    if (wasGroup != p.group) p.nearValid = false;
    // Movers hold copies of a settled collider's bounds and chose it by its trigger flag
    // and group: a settled collider stays settled only while all hold (a turn inside its
    // box, a parent set to the same place). Anything else wakes it.
    const Bounds& now = hot_[slot].bounds;
    const bool sameBox = before.min == now.min && before.max == now.max;
    if (p.inGrid && !(p.inSettled && sameBox && wasTrigger == p.trigger && wasGroup == p.group))
        p.settled = false;
    p.stillPasses = 0;
    if (!p.moved) {
        p.moved = true;
        moved_.push_back(slot);
    }
    Place(slot);
}

void PhysicsWorld::Place(uint32_t slot) {
    Proxy& p = proxies_[slot];
    const Bounds& box = hot_[slot].bounds;
    BroadPhaseGrid::CellRange cells = settled_.RangeOf(box);
    bool large = cells.count() > kMaxCellsInGrid;
    if (!large && !p.settled) {
        // A mover's list holds while its box stays inside nearBox, and nearBox stays
        // close around its box (within two slacks, half a cell: see SettledChanged).
        if (p.nearValid) {
            const Bounds& fat = p.nearBox;
            const float reach = 2 * settled_.cellSize() * kNearSlack;
            p.nearValid = box.min.x >= fat.min.x && box.min.z >= fat.min.z && box.max.x <= fat.max.x &&
                          box.max.z <= fat.max.z && box.min.x - fat.min.x <= reach &&
                          box.min.z - fat.min.z <= reach && fat.max.x - box.max.x <= reach &&
                          fat.max.z - box.max.z <= reach;
        }
        if (p.inGrid && !p.large && !p.inSettled && p.filedTrigger == p.trigger && cells == p.cells) return;
        Unplace(slot);
        p.cells = cells;
        p.large = false;
        p.inGrid = true;
        p.inSettled = false;
        p.filedTrigger = p.trigger;
        MovingGrid(p).Insert(slot, p.cells);
        ListAwake(slot);
        return;
    }
    // Out of the moving grids no change of its settled neighbours reaches it: its list is
    // made again when it next moves.
    p.nearValid = false;
    bool toSettled = !large;
    if (p.inGrid && large == p.large && toSettled == p.inSettled && (large || cells == p.cells)) {
        p.cells = cells;
        return;  // same cells: a sinking or turning shape often stays where it was
    }
    Unplace(slot);
    p.cells = cells;
    p.large = large;
    p.inGrid = true;
    p.inSettled = toSettled;
    if (large) {
        large_.push_back(slot);
    } else {
        FileSettled(slot);
        SettledChanged(cells);
    }
}

void PhysicsWorld::FileSettled(uint32_t slot) {
    const Proxy& p = proxies_[slot];
    settled_.Insert(slot, p.cells);
    const SettledEntry entry{
        {hot_[slot].bounds, slot, p.id, p.collider}, p.object, p.cells.x0, p.cells.z0, p.trigger, p.group};
    for (int z = p.cells.z0; z <= p.cells.z1; ++z)
        for (int x = p.cells.x0; x <= p.cells.x1; ++x) {
            const auto n = static_cast<size_t>(settled_.IndexOrAdd(x, z));
            if (n >= settledEntries_.size()) settledEntries_.resize(n + 1);
            settledEntries_[n].push_back(entry);
        }
}

void PhysicsWorld::UnfileSettled(uint32_t slot) {
    const Proxy& p = proxies_[slot];
    settled_.Remove(slot, p.cells);
    for (int z = p.cells.z0; z <= p.cells.z1; ++z)
        for (int x = p.cells.x0; x <= p.cells.x1; ++x) {
            const int32_t n = settled_.IndexOf(x, z);
            if (n < 0) continue;
            auto& entries = settledEntries_[static_cast<size_t>(n)];
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].near.slot == slot) {
                    entries[i] = entries.back();
                    entries.pop_back();
                    break;
                }
        }
}

void PhysicsWorld::ListAwake(uint32_t slot) {
    Proxy& p = proxies_[slot];
    if (p.listed) return;
    p.listed = true;
    awake_.push_back(slot);
}

void PhysicsWorld::SettledChanged(const BroadPhaseGrid::CellRange& cells) {
    // A settled shape in these cells came or went: the movers whose nearBox reaches into
    // them may have gained or lost a neighbour. A mover with a list keeps its nearBox
    // within a cell of its box, so it is filed a cell away at most (two, for rounding).
    const float cs = settled_.cellSize();
    const float x0 = static_cast<float>(cells.x0) * cs, x1 = static_cast<float>(cells.x1 + 1) * cs;
    const float z0 = static_cast<float>(cells.z0) * cs, z1 = static_cast<float>(cells.z1 + 1) * cs;
    auto forget = [&](uint32_t s) {
        Proxy& m = proxies_[s];
        const Bounds& n = m.nearBox;
        if (m.nearValid && n.max.x >= x0 && n.min.x <= x1 && n.max.z >= z0 && n.min.z <= z1)
            m.nearValid = false;
    };
    const BroadPhaseGrid::CellRange around{cells.x0 - 2, cells.z0 - 2, cells.x1 + 2, cells.z1 + 2};
    movingSolids_.ForEachInRange(around, forget);
    movingTriggers_.ForEachInRange(around, forget);
}

void PhysicsWorld::SettleStill() {
    // The pass's movers start counting again; the rest count one more pass of standing
    // still and settle at kSettlePasses. A slot freed or reused since it was listed is
    // dropped unless it is awake again.
    size_t keep = 0;
    for (uint32_t s : awake_) {
        Proxy& p = proxies_[s];
        if (!p.collider || !p.inGrid || p.large || p.inSettled) {
            p.listed = false;
            continue;
        }
        if (p.moved) {
            p.stillPasses = 0;
        } else if (++p.stillPasses >= kSettlePasses) {
            p.settled = true;
            p.listed = false;
            Place(s);
            continue;
        }
        awake_[keep++] = s;
    }
    awake_.resize(keep);
}

void PhysicsWorld::Unplace(uint32_t slot) {
    Proxy& p = proxies_[slot];
    if (!p.inGrid) return;
    if (p.large) {
        std::erase(large_, slot);
    } else if (p.inSettled) {
        UnfileSettled(slot);
        SettledChanged(p.cells);
    } else {
        MovingGrid(p).Remove(slot, p.cells);
    }
    p.inGrid = false;
    p.inSettled = false;
}

void PhysicsWorld::SyncDirty() {
    // A slot may be listed twice or have been reused since; the flag says what is due.
    bool refreshed = false;
    for (size_t i = 0; i < dirty_.size(); ++i) {
        uint32_t s = dirty_[i];
        if (s < poll_.size() && poll_[s].transform && poll_[s].dirty) {
            Refresh(s);
            refreshed = true;
        }
    }
    dirty_.clear();
    // A collider re-read now may move again before the pass: its transform must report
    // that, so the walks of this pass are forgotten.
    if (refreshed && ++syncPass_ == 0) syncPass_ = 1;
}

void PhysicsWorld::SyncAll() {
    SyncDirty();
    for (size_t i = 0; i < movedDirty_.size(); ++i) {
        uint32_t s = movedDirty_[i];
        if (s < poll_.size() && poll_[s].transform && poll_[s].moved) Refresh(s);
    }
    movedDirty_.clear();
    if (++syncPass_ == 0) syncPass_ = 1;
}

void PhysicsWorld::SyncTransforms() {
    SyncAll();
}

// --- the contact pass ----------------------------------------------------------------

void PhysicsWorld::Step(float deltaTime) {
    // Moving a body runs no game code, so the list cannot change under the loop.
    if (deltaTime > 0)
        for (Rigidbody* b : bodies_) b->Integrate(deltaTime, gravity_);
    UpdateContacts();
}

uint32_t PhysicsWorld::NextStamp() {
    // After four billion searches the count wraps; old marks must not pass for new ones.
    if (++stamp_ == 0) {
        for (HotEntry& h : hot_) h.stamp = 0;
        stamp_ = 1;
    }
    return stamp_;
}

template <typename F>
void PhysicsWorld::ForEachCandidate(const BroadPhaseGrid::CellRange& cells, F&& f) const {
    settled_.ForEachInRange(cells, f);
    movingSolids_.ForEachInRange(cells, f);
    movingTriggers_.ForEachInRange(cells, f);
    for (uint32_t s : large_) f(s);
}

bool PhysicsWorld::MayPair(bool triggerA, bool triggerB, const GameObject* a, const GameObject* b, int groupA,
                           int groupB) {
    return (triggerA || triggerB) && a != b && (groupA == 0 || groupA != groupB);
}

bool PhysicsWorld::StillTouching(uint32_t a, uint32_t b) const {
    const Proxy& pa = proxies_[a];
    const Proxy& pb = proxies_[b];
    return MayPair(pa.trigger, pb.trigger, pa.object, pb.object, pa.group, pb.group) &&
           hot_[a].bounds.Intersects(hot_[b].bounds) && Collider::Overlap(*pa.collider, *pb.collider);
}

void PhysicsWorld::AddContact(uint32_t a, uint32_t b) {
    proxies_[a].contacts.push_back(b);
    proxies_[b].contacts.push_back(a);
    contactKeys_.insert(PairKey(proxies_[a].id, proxies_[b].id));
}

void PhysicsWorld::RemoveContact(uint32_t a, uint32_t b) {
    auto drop = [](std::vector<uint32_t>& v, uint32_t s) {
        auto it = std::find(v.begin(), v.end(), s);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    };
    drop(proxies_[a].contacts, b);
    drop(proxies_[b].contacts, a);
    contactKeys_.erase(PairKey(proxies_[a].id, proxies_[b].id));
}

void PhysicsWorld::RefreshNear(uint32_t slot) {
    Proxy& a = proxies_[slot];
    if (a.nearValid && a.nearTrigger == a.trigger) return;
    ++lastPass_.searches;
    const Bounds& box = hot_[slot].bounds;
    const float slack = settled_.cellSize() * kNearSlack;
    a.nearBox = Bounds{{box.min.x - slack, box.min.y, box.min.z - slack},
                       {box.max.x + slack, box.max.y, box.max.z + slack}};
    a.nearValid = true;
    a.nearTrigger = a.trigger;
    a.near.clear();
    // Height is left to the tests of each pass (a unit may climb), as is anything it
    // could never make a pair with.
    const Bounds reach = a.nearBox;
    const BroadPhaseGrid::CellRange r = settled_.RangeOf(reach);
    settled_.ForEachCellIndexInRange(r, [&](int32_t n, int x, int z) {
        for (const SettledEntry& e : settledEntries_[static_cast<size_t>(n)]) {
            if (std::max(e.x0, r.x0) != x || std::max(e.z0, r.z0) != z) continue;  // met in another cell
            const Bounds& b = e.near.bounds;
            if (b.max.x < reach.min.x || b.min.x > reach.max.x || b.max.z < reach.min.z ||
                b.min.z > reach.max.z)
                continue;
            if (!MayPair(a.trigger, e.trigger, a.object, e.object, a.group, e.group) || e.near.slot == slot)
                continue;
            a.near.push_back(e.near);
        }
    });
}

void PhysicsWorld::FindContactsOf(uint32_t slot) {
    Proxy& a = proxies_[slot];
    const Bounds box = hot_[slot].bounds;
    const bool filed = a.inGrid && !a.large && !a.inSettled;
    if (filed && !(a.nearValid && a.nearTrigger == a.trigger)) RefreshNear(slot);
    const uint32_t order = hot_[slot].moveOrder;
    const uint32_t stamp = NextStamp();
    hot_[slot].stamp = stamp;
    // Pairs it already overlaps: still overlapping, or forgotten. Either way the search
    // below need not look at them again.
    for (size_t i = 0; i < a.contacts.size();) {
        uint32_t other = a.contacts[i];
        hot_[other].stamp = stamp;
        ++lastPass_.pairTests;
        if (StillTouching(slot, other)) {
            ++i;
        } else {
            RemoveContact(slot, other);  // moves the last contact into place i
        }
    }
    auto consider = [&](uint32_t other) {
        HotEntry& h = hot_[other];
        if (h.stamp == stamp) return;
        h.stamp = stamp;
        if (!box.Intersects(h.bounds)) return;
        // A partner that moved earlier in this pass has already tried this pair.
        if (h.moveOrder != 0 && h.moveOrder < order) return;
        const Proxy& b = proxies_[other];
        if (!MayPair(a.trigger, b.trigger, a.object, b.object, a.group, b.group)) return;
        ++lastPass_.pairTests;
        if (!Collider::Overlap(*a.collider, *b.collider)) return;
        AddContact(slot, other);
        if (a.id < b.id)
            enters_.push_back({a.id, b.id, a.collider, b.collider});
        else
            enters_.push_back({b.id, a.id, b.collider, a.collider});
    };
    // A shape over the whole map, or a settled one re-read in place, keeps no list.
    if (filed) {
        // Its settled neighbours were chosen as partners it can pair with; only the box,
        // the pairs it holds and a neighbour re-read in place this pass are left to check.
        for (const Neighbour& n : a.near) {
            if (!box.Intersects(n.bounds)) continue;
            HotEntry& h = hot_[n.slot];
            if (h.stamp == stamp) continue;
            h.stamp = stamp;
            if (h.moveOrder != 0 && h.moveOrder < order) continue;
            ++lastPass_.pairTests;
            if (!Collider::Overlap(*a.collider, *n.collider)) continue;
            AddContact(slot, n.slot);
            if (a.id < n.id)
                enters_.push_back({a.id, n.id, a.collider, n.collider});
            else
                enters_.push_back({n.id, a.id, n.collider, a.collider});
        }
    } else {
        settled_.ForEachInRange(a.cells, consider);
    }
    // A cell holding only this mover has nothing to offer.
    auto search = [&](const BroadPhaseGrid& grid, bool own) {
        const size_t alone = filed && own ? 1 : 0;
        grid.ForEachCellInRange(a.cells, [&](std::span<const uint32_t> items) {
            if (items.size() <= alone) return;
            for (uint32_t other : items) consider(other);
        });
    };
    if (movingTriggers_.cellCount() != 0) search(movingTriggers_, a.filedTrigger);
    if (a.trigger && movingSolids_.cellCount() != 0) search(movingSolids_, !a.filedTrigger);
    for (uint32_t s : large_) consider(s);
}

void PhysicsWorld::UpdateContacts() {
    lastPass_ = {};
    SyncAll();
    // Everything re-read now or by a sync since the last pass. The list may hold a slot
    // twice, or one freed since; the flags sort that out.
    std::vector<uint32_t> order;
    order.swap(passOrder_);
    order.clear();
    for (uint32_t s : moved_) {
        Proxy& p = proxies_[s];
        if (!p.collider || !p.moved || hot_[s].moveOrder != 0) continue;
        order.push_back(s);
        hot_[s].moveOrder = static_cast<uint32_t>(order.size());
    }
    moved_.clear();
    lastPass_.moved = static_cast<int>(order.size());
    for (uint32_t s : order) FindContactsOf(s);
    SettleStill();
    for (uint32_t s : order) {
        proxies_[s].moved = false;
        hot_[s].moveOrder = 0;
    }
    passOrder_.swap(order);
    if (enters_.empty()) return;
    // Handlers may run another pass (or a query that syncs); they get a fresh list.
    std::vector<Enter> events;
    events.swap(enters_);
    std::sort(events.begin(), events.end(),
              [](const Enter& x, const Enter& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; });
    lastPass_.enters = static_cast<int>(events.size());
    Dispatch(events);
    if (enters_.empty()) {
        events.clear();
        enters_.swap(events);  // keep the capacity for the next frame
    }
}

void PhysicsWorld::Dispatch(const std::vector<Enter>& events) {
    for (const Enter& e : events) {
        const uint64_t key = PairKey(e.idA, e.idB);
        // The pair stays in the contacts only while both colliders stay enabled (a handler
        // may disable either), so checking it before each call keeps a disabled collider
        // from being reported or told anything more this pass.
        auto deliver = [&](Collider& self, Collider& other) {
            GameObject& object = self.gameObject();
            for (size_t i = 0; i < object.components().size(); ++i) {
                if (!contactKeys_.contains(key)) return false;
                Component* c = object.components()[i].get();
                if (c->isActiveAndEnabled()) c->OnTriggerEnter(other);
            }
            return true;
        };
        if (!contactKeys_.contains(key)) continue;
        if (deliver(*e.a, *e.b)) deliver(*e.b, *e.a);
    }
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    return a.id_ != 0 && b.id_ != 0 && a.id_ != b.id_ && contactKeys_.contains(PairKey(a.id_, b.id_));
}

// --- queries -------------------------------------------------------------------------

bool PhysicsWorld::InLayerMask(const Collider& c, int layerMask) {
    if (layerMask == kAllLayers) return true;
    int layer = c.gameObject().layer();
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

bool PhysicsWorld::Raycast(const Ray& givenRay, float maxDistance, int layerMask, RaycastHit& hit) {
    SyncDirty();
    // Distances are along a unit direction even if the caller filled the ray in by hand.
    Ray ray = givenRay;
    if (std::fabs(ray.direction.sqrMagnitude() - 1.0f) > 1e-4f) ray.direction = ray.direction.normalized();
    if (ray.direction.sqrMagnitude() < 0.5f || !(maxDistance >= 0)) return false;
    const uint32_t stamp = NextStamp();
    float best = maxDistance;
    int bestSlot = -1;
    Vector3 bestNormal;
    auto test = [&](uint32_t s) {
        HotEntry& h = hot_[s];
        if (h.stamp == stamp) return;
        h.stamp = stamp;
        float tBox;
        if (!h.bounds.IntersectRay(ray, best, tBox)) return;
        const Proxy& p = proxies_[s];
        if (!InLayerMask(*p.collider, layerMask)) return;
        float t;
        Vector3 n;
        if (!p.collider->RaycastShape(ray, best, t, n)) return;
        // Equal distances go to the older collider, so the answer never depends on grid order.
        if (bestSlot >= 0 && t == best && proxies_[static_cast<uint32_t>(bestSlot)].id < p.id) return;
        best = t;
        bestSlot = static_cast<int>(s);
        bestNormal = n;
    };
    for (uint32_t s : large_) test(s);
    auto walk = [&](std::span<const uint32_t> items, float tEnter) {
        // Whatever lies wholly in cells further on is hit no nearer than where they begin.
        if (bestSlot >= 0 && tEnter > best) return false;
        for (uint32_t s : items) test(s);
        return true;
    };
    settled_.WalkRay(ray.origin, ray.direction, maxDistance, walk);
    movingSolids_.WalkRay(ray.origin, ray.direction, maxDistance, walk);
    movingTriggers_.WalkRay(ray.origin, ray.direction, maxDistance, walk);
    if (bestSlot < 0) return false;
    hit.collider = proxies_[static_cast<uint32_t>(bestSlot)].collider;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    hit.normal = bestNormal;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask) {
    SyncDirty();
    std::vector<Collider*> out;
    if (!(radius >= 0)) return out;
    SphereShape sphere{center, radius};
    Bounds box = sphere.bounds();
    const uint32_t stamp = NextStamp();
    ForEachCandidate(settled_.RangeOf(box), [&](uint32_t s) {
        HotEntry& h = hot_[s];
        if (h.stamp == stamp) return;
        h.stamp = stamp;
        if (!h.bounds.Intersects(box)) return;
        const Proxy& p = proxies_[s];
        if (!InLayerMask(*p.collider, layerMask)) return;
        if (Collider::Overlap(sphere, *p.collider)) out.push_back(p.collider);
    });
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
    return out;
}

}  // namespace engine
