#include "render/scene/DrawList.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/BarRenderer.h"
#include "engine/graphics/InstancedMeshRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "render/scene/StickmanParts.h"

namespace render {
using engine::Color;
using engine::Vector3;

namespace {
// Board figures stand in a row of four across the bottom of the screen, ten units from the
// camera; at soldier size they would crowd each other and the map.
constexpr float kFigurineScale = 0.5f;
// A soldier on the map is never drawn shorter than this share of the screen's height (14
// pixels of a 780-pixel phone): with a large state in view it would shrink to a speck. The
// figure grows about its feet.
constexpr float kMinUnitShare = 14.0f / 780.0f;
constexpr float kMaxUnitGrowth = 3.0f;
// A figure in the finger's hand: twice a soldier's least height.
constexpr float kDraggedShare = 2 * kMinUnitShare;
// Feet to the top of the head of the stickman model.
constexpr float kStickmanHeight = 1.98f;

// Mixes the bits so that neighbouring inputs give unrelated outputs. Each step can be undone, so
// different inputs never collide, and zero stays zero.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
// Keeps the low 24 bits, which a float holds exactly, so the result is at least 0 and stays below
// 1. Callers shift h first to draw another number from the same hash.
float Unit01(uint32_t h) {
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

void SetColor(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// The empty braces matter: colours and parameters a caller leaves unset reach the batch as zero.
Instance At(const Affine& world) {
    Instance i{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) i.row[r][c] = world.m[r][c];
    return i;
}

// A single material spreads its three colours over the slots. With several, each slot takes one
// material's main colour and the last material fills what is left: two materials give 0, 1, 1.
void Colours(Instance& i, const engine::MeshRenderer& renderer) {
    const auto& materials = renderer.materials();
    if (materials.size() == 1) {
        SetColor(i.color[0], materials[0].color());
        SetColor(i.color[1], materials[0].GetColor("_EmisColor"));
        SetColor(i.color[2], materials[0].GetColor("_TintColor"));
        return;
    }
    for (size_t k = 0; k < 3; ++k) SetColor(i.color[k], materials[std::min(k, materials.size() - 1)].color());
}

int PoseOf(const engine::Animator* animator) {
    namespace SP = StickmanParts;
    if (!animator) return SP::Idle;
    if (animator->GetBool(SP::kHappyParameter)) return SP::Victory;
    if (animator->GetBool(SP::kRunParameter)) return SP::Run;
    if (animator->GetBool(SP::kLookingParameter)) return SP::LookAround;
    return SP::Idle;
}

// How particles of each model move: speed out, gravity, size, and whether they keep
// streaming (a looping system) or fly once.
struct Motion {
    // Negative gravity pulls down and positive lifts. Spread bends only the particles of looping
    // systems; bursts pick their directions without it.
    float speed, gravity, size, spread;
};
Motion MotionOf(const std::string& kind) {
    if (kind == "paint_spray") return {4.0f, -3.0f, 0.18f, 0.35f};
    if (kind == "particle_explosion") return {5.0f, 0.0f, 0.7f, 1.0f};
    if (kind == "particle_debris") return {6.0f, -14.0f, 0.45f, 1.0f};
    if (kind == "particle_coin") return {4.0f, -10.0f, 0.45f, 0.6f};
    if (kind == "particle_puff") return {2.0f, 1.0f, 0.5f, 1.0f};
    // Sparks thrown up and out of a merged figure, drifting on upwards as they fade.
    if (kind == "particle_levelup") return {2.6f, 2.5f, 0.16f, 0.7f};
    if (kind == "particle_dust") return {3.0f, -2.0f, 0.5f, 1.0f};
    return {3.5f, -9.0f, 0.3f, 1.0f};
}
}  // namespace

// Counts what the last Build left in the three lists, so it changes only with the next one.
size_t DrawList::instanceCount() const {
    size_t n = meshes_.size() + sights_.size();
    for (const auto& b : batches_) n += b.size();
    return n;
}

void DrawList::Rescan(engine::World& world) {
    const auto& objects = world.objects();
    // Pools only grow, so the scene mostly changes by objects added at its end: those are
    // read alone. Anything else (an object destroyed) reads the scene afresh.
    const bool appended = seenCount_ > 0 && seenCount_ <= objects.size() && nodes_.size() == seenCount_ &&
                          objects[seenCount_ - 1]->creationIndex() == seenLast_;
    const size_t from = appended ? seenCount_ : 0;
    if (!appended) {
        nodes_.clear();
        drawable_.clear();
        wardrobe_.clear();
    }
    nodes_.resize(objects.size());
    for (size_t i = from; i < objects.size(); ++i) {
        Node& node = nodes_[i];
        node.object = objects[i].get();
        for (const auto& component : node.object->components()) {
            engine::Component* c = component.get();
            if (auto* r = dynamic_cast<engine::MeshRenderer*>(c)) {
                if (!node.renderer) node.renderer = r;
            } else if (auto* a = dynamic_cast<engine::Animator*>(c)) {
                node.animator = a;
            } else if (auto* p = dynamic_cast<engine::ParticleSystem*>(c)) {
                node.particles = p;
            } else if (auto* b = dynamic_cast<engine::BarRenderer*>(c)) {
                node.bar = b;
            } else if (auto* copies = dynamic_cast<engine::InstancedMeshRenderer*>(c)) {
                node.copies = copies;
            }
        }
        if (node.renderer) {
            node.kindSeen = node.renderer->meshKind();
            node.model = library_.Resolve(node.kindSeen);
        }
        const bool wardrobe = node.renderer && library_.model(node.model).style.role == ModelRole::Wardrobe;
        if (wardrobe) wardrobe_.push_back(static_cast<int>(i));
        if (node.copies) node.model = library_.Resolve(node.copies->meshKind());
        if ((node.renderer && !wardrobe) || node.bar || node.copies) drawable_.push_back(static_cast<int>(i));
    }
    seenCount_ = objects.size();
    seenLast_ = objects.empty() ? 0 : objects.back()->creationIndex();
}

// A binary search, so it relies on nodes_ being sorted by creation number. The final pointer
// comparison turns a near miss into -1.
int DrawList::IndexOf(const engine::GameObject& object) const {
    // The nodes follow the scene's objects, which stay in creation order.
    const uint64_t wanted = object.creationIndex();
    const auto it = std::lower_bound(nodes_.begin(), nodes_.end(), wanted,
                                     [](const Node& n, uint64_t c) { return n.object->creationIndex() < c; });
    return it != nodes_.end() && it->object == &object ? static_cast<int>(it - nodes_.begin()) : -1;
}

// The search runs only when the parent transform differs from the one last seen. The cached index
// survives appended objects, since those shift nothing, and a full rescan discards it with the
// node.
int DrawList::ParentOf(Node& node) {
    const engine::Transform* parent = node.object->transform().parent();
    if (parent != node.parentSeen) {
        node.parentSeen = parent;
        node.parent = parent ? IndexOf(parent->gameObject()) : -1;
    }
    return node.parent;
}

// Climbs to the root, stopping at the first ancestor already computed this frame, so siblings
// share their parent's matrix. The references held across the recursion stay valid because nodes_
// is resized only in Rescan, before any matrix is asked for.
const Affine& DrawList::WorldOf(int i) {
    Node& node = nodes_[static_cast<size_t>(i)];
    if (node.matrixFrame == frame_) return node.world;
    const engine::Transform& t = node.object->transform();
    const Affine local = Affine::Trs(t.localPosition(), t.localRotation(), t.localScale());
    const int parent = ParentOf(node);
    node.world = parent >= 0 ? WorldOf(parent) * local : local;
    node.matrixFrame = frame_;
    return node.world;
}

void DrawList::Build(engine::World& world, const CameraMatrices& camera) {
    const auto& objects = world.objects();
    // Creation numbers never repeat, unlike addresses, so a scene that changed is never
    // taken for the one last read.
    const uint64_t last = objects.empty() ? 0 : objects.back()->creationIndex();
    if (objects.size() != seenCount_ || last != seenLast_) Rescan(world);
    // Makes every memoised matrix and figure index stale at once without touching the nodes. The
    // first frame is 1, so the zero stamps of a new node do not pass as current.
    ++frame_;
    batches_.resize(static_cast<size_t>(library_.size()));
    // Clearing the inner vectors rather than the outer one keeps their storage for the next frame.
    for (auto& b : batches_) b.clear();
    meshes_.clear();
    sights_.clear();
    const double time = world.time().timeAsDouble();
    for (int i : drawable_) Emit(i, camera, time);
    for (int i : wardrobe_) Dress(i);
    // Models first met this frame (a renderer whose kind changed) need a batch too.
    batches_.resize(static_cast<size_t>(library_.size()));
}

void DrawList::Emit(int i, const CameraMatrices& camera, double time) {
    Node& node = nodes_[static_cast<size_t>(i)];
    if (node.bar && node.bar->isActiveAndEnabled()) EmitBar(node, camera);
    if (node.copies && node.copies->visible()) EmitCopies(node);
    engine::MeshRenderer* renderer = node.renderer;
    if (!renderer || !renderer->visible()) return;
    if (renderer->meshKind() != node.kindSeen) {
        node.kindSeen = renderer->meshKind();
        node.model = library_.Resolve(node.kindSeen);
        batches_.resize(static_cast<size_t>(library_.size()));
    }
    const Affine& world = WorldOf(i);
    if (const auto& mesh = renderer->mesh(); mesh && !mesh->triangles.empty()) {
        Instance inst = At(world);
        Colours(inst, *renderer);
        meshes_.push_back({mesh.get(), inst});
        return;
    }
    const Model& model = library_.model(node.model);
    switch (model.style.role) {
        case ModelRole::Particles:
            EmitParticles(node, world, time);
            return;
        case ModelRole::Sight: {
            Instance inst = At(world);
            Colours(inst, *renderer);
            if (const engine::Mesh* outline = renderer->mesh().get()) sights_.push_back({outline, inst});
            return;
        }
        case ModelRole::Wardrobe:
        case ModelRole::HealthBar:
            return;
        default:
            break;
    }
    // A figure dragged out over the map keeps a size the eye can follow above the finger.
    const bool isFigurine = renderer->figurine;
    const Affine figurine = world * Affine::Trs({}, {}, Vector3::one() * kFigurineScale);
    Instance inst =
        At(isFigurine
               ? figurine * Affine::Trs({}, {}, Vector3::one() * Growth(figurine, camera, kDraggedShare))
           : model.style.role == ModelRole::Stickman
               ? world * Affine::Trs({}, {}, Vector3::one() * Growth(world, camera, kMinUnitShare))
               : world);
    Colours(inst, *renderer);
    if (model.style.role == ModelRole::Border) {
        inst.params[2] = renderer->material().mainTextureOffset().x;
    } else if (model.style.role == ModelRole::Stickman) {
        const int pose = PoseOf(node.animator);
        const float speed = node.animator ? node.animator->speed : 1.0f;
        // Each figure keeps its own step, so a crowd never marches in time.
        const float offset = Unit01(Hash(static_cast<uint32_t>(i) * 2654435761u)) * 6.2831853f;
        inst.params[0] = static_cast<float>(pose);
        inst.params[1] = static_cast<float>(std::fmod(time * speed, 1000.0)) + offset;
        inst.params[2] = node.animator
                             ? static_cast<float>(node.animator->GetInteger(StickmanParts::kIdleParameter))
                             : 0.0f;
        inst.params[3] = static_cast<float>(isFigurine ? 1u | (1u << StickmanParts::kStandItem) : 1u);
        auto& batch = batches_[static_cast<size_t>(node.model)];
        node.stickmanFrame = frame_;
        node.stickmanIndex = static_cast<uint32_t>(batch.size());
        batch.push_back(inst);
        return;
    }
    batches_[static_cast<size_t>(node.model)].push_back(inst);
}

float DrawList::Growth(const Affine& world, const CameraMatrices& camera, float share) {
    // Measured along the figure's own up: a board figure stands on a tray tilted towards the
    // camera, and the world's up would make it look far shorter than it is.
    const Vector3 feet = world.origin();
    const float pixels = camera.ScreenRise(feet, feet + world.axis(1) * kStickmanHeight);
    const float least = share * static_cast<float>(camera.pixelHeight);
    if (pixels <= 0 || pixels >= least) return 1.0f;
    return std::min(least / pixels, kMaxUnitGrowth);
}

// Adds a clothing item to its wearer's mask instead of drawing it separately, provided the direct
// parent emitted a figure this frame.
void DrawList::Dress(int i) {
    Node& node = nodes_[static_cast<size_t>(i)];
    if (!node.renderer || !node.renderer->visible()) return;
    const int item = StickmanParts::ItemOf(node.renderer->meshKind());
    const int parent = ParentOf(node);
    // Item 0 is excluded along with negative results, as its bit is already set on every figure.
    if (parent >= 0 && item > 0) {
        Node& body = nodes_[static_cast<size_t>(parent)];
        if (body.stickmanFrame == frame_) {
            auto& batch = batches_[static_cast<size_t>(body.model)];
            Instance& figure = batch[body.stickmanIndex];
            // A figure with mask 1 that puts on item 3 ends up with 1 | 8 = 9. Repeating an item
            // changes nothing.
            const auto mask = static_cast<uint32_t>(figure.params[3]) | (1u << item);
            figure.params[3] = static_cast<float>(mask);
            return;
        }
    }
    // Not on a figure: drawn by itself, unposed.
    Instance inst = At(WorldOf(i));
    Colours(inst, *node.renderer);
    batches_[static_cast<size_t>(node.model)].push_back(inst);
}

void DrawList::EmitParticles(Node& node, const Affine& world, double /*time*/) {
    engine::ParticleSystem* system = node.particles;
    if (!system || !system->isPlaying()) return;
    const Model& model = library_.model(node.model);
    const Motion motion = MotionOf(model.kind);
    const float elapsed = system->Elapsed();
    // Keeps the division by life below from meeting zero.
    const float duration = system->duration > 0 ? system->duration : 1.0f;
    Color tint = node.renderer->material().color();
    const Color emis = node.renderer->material().GetColor("_EmisColor");
    const Color start = system->startColor;
    Color c{start.r * tint.r, start.g * tint.g, start.b * tint.b, 1};
    // Any noticeable emissive colour replaces the tinted start colour outright.
    if (emis.r + emis.g + emis.b > 0.001f) c = emis;
    const Vector3 origin = world.origin();
    const Vector3 ahead = world.Direction(Vector3::forward()).normalized();
    // Seeded from the object's creation number, not its address, so the same game draws
    // the same sprays on every run and screenshots can be compared.
    const auto seed = static_cast<uint32_t>(system->playStartedAt() * 1000.0) ^
                      Hash(static_cast<uint32_t>(system->gameObject().creationIndex()));
    const int count = system->looping ? std::min(system->burstCount, 8) : system->burstCount;
    auto& batch = batches_[static_cast<size_t>(node.model)];
    for (int k = 0; k < count; ++k) {
        // The same k gives the same hash on every frame of one play, so a particle keeps its
        // direction, speed and size factor while only its time moves on.
        const uint32_t h = Hash(seed + static_cast<uint32_t>(k) * 0x9e3779b9u);
        float t = elapsed, life = duration;
        Vector3 dir;
        if (system->looping) {
            // A stream: each particle loops on its own short life, launched ahead.
            life = 0.45f;
            // Spaces the stream evenly over one life: of 8 particles, number 4 runs 0.225 seconds
            // ahead of number 0. A count of zero never gets here.
            t = std::fmod(elapsed + life * static_cast<float>(k) / static_cast<float>(count), life);
            dir = (ahead +
                   Vector3{Unit01(h) - 0.5f, Unit01(h >> 8) * 0.5f, Unit01(Hash(h)) - 0.5f} * motion.spread)
                      .normalized();
        } else {
            const float yaw = Unit01(h) * 6.2831853f;
            const float up = 0.2f + 0.8f * Unit01(h >> 8);
            // Completes a unit vector, as with up = 0.6 and flat = 0.8. Since up starts at 0.2,
            // bursts never launch downwards.
            const float flat = std::sqrt(std::max(0.0f, 1 - up * up));
            dir = Vector3{flat * std::cos(yaw), up, flat * std::sin(yaw)};
        }
        const float speed = motion.speed * (0.6f + 0.6f * Unit01(Hash(h + 1)));
        const Vector3 p = origin + dir * (speed * t) + Vector3{0, 0.5f * motion.gravity * t * t, 0};
        // Falls from 1 to 0 over the life and then stays there, so the size factor below shrinks
        // from 1.2 to 0.5 and a burst particle does not vanish by itself.
        const float fade = 1.0f - std::min(1.0f, t / life);
        const float size = motion.size * (0.5f + fade * 0.7f) * (0.7f + 0.6f * Unit01(h >> 16));
        const Affine a =
            Affine::Trs(p, engine::Quaternion::Euler(0, Unit01(h >> 4) * 360.0f, 0), Vector3::one() * size);
        Instance inst = At(a);
        SetColor(inst.color[0], c);
        batch.push_back(inst);
    }
}

void DrawList::EmitCopies(Node& node) {
    const engine::InstancedMeshRenderer& copies = *node.copies;
    const engine::Material& shared = copies.material();
    const Color glow = shared.GetColor("_EmisColor"), tint = shared.GetColor("_TintColor");
    const float offset = shared.mainTextureOffset().x;
    auto& batch = batches_[static_cast<size_t>(node.model)];
    const std::span<const uint64_t> words = copies.shownWords();
    // Copies of one anchor lie side by side (a cell's six sides), so its look-up is kept.
    const engine::Transform* lastAnchor = nullptr;
    int anchor = -1;
    for (size_t w = 0; w < words.size(); ++w) {
        // Visits only the set bits, clearing the lowest each time: binary 101 in word 1 yields
        // copies 64 and 66.
        for (uint64_t bits = words[w]; bits; bits &= bits - 1) {
            const auto copy = static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
            const engine::InstancedMeshRenderer::Placement& p = copies.placement(copy);
            if (!p.anchor || !p.anchor->gameObject().activeInHierarchy()) continue;
            // A failed search is remembered too, so a run of copies on an unknown anchor costs one
            // look-up.
            if (p.anchor != lastAnchor) {
                lastAnchor = p.anchor;
                anchor = IndexOf(p.anchor->gameObject());
            }
            if (anchor < 0) continue;
            Instance inst = At(WorldOf(anchor) * Affine::Trs(p.position, p.rotation, p.scale));
            // Only this colour belongs to the single copy; glow, tint and texture offset come from
            // the shared material.
            SetColor(inst.color[0], copies.color(copy));
            SetColor(inst.color[1], glow);
            SetColor(inst.color[2], tint);
            inst.params[2] = offset;
            batch.push_back(inst);
        }
    }
}

void DrawList::EmitBar(Node& node, const CameraMatrices& camera) {
    const engine::BarRenderer& bar = *node.bar;
    if (!(bar.maxValue > 0)) return;
    const float fill = std::clamp(bar.value / bar.maxValue, 0.0f, 1.0f);
    if (!bar.showWhenFull && fill >= 0.999f) return;
    const float width = bar.size.x, height = bar.size.y;
    const Vector3 at = WorldOf(static_cast<int>(&node - nodes_.data())).origin();
    const Affine a = Affine::FromBasis(camera.right * width, camera.up * height, camera.forward, at);
    Instance inst = At(a);
    const Color good{0.32f, 0.85f, 0.3f, 1}, bad{0.92f, 0.25f, 0.2f, 1};
    SetColor(inst.color[0], Color::Lerp(bad, good, fill));
    inst.params[0] = fill;
    batches_[static_cast<size_t>(library_.healthBarId())].push_back(inst);
}

}  // namespace render
