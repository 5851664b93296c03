/*
 * Builds the low-poly meshes of the scene in code and hands out a small integer id for each model
 * name. Resolve looks a name up among the ids already given; a new one goes through BuildKind,
 * which tries the hats and then the catalogue, whose builders place painted shapes through a
 * MeshBuilder and set the model's style. The id is the model's place in models_, and DrawList uses
 * it as a batch index. A wearable's item number is folded into the part of its vertices, so that
 * the stickman's own mesh can hold the whole wardrobe.
 */
#include "render/scene/ModelLibrary.h"

#include <cmath>
#include <functional>

#include "render/scene/MeshBuilder.h"
#include "render/scene/StickmanParts.h"

namespace render {
using engine::Color;
using engine::Quaternion;
using engine::Vector3;
namespace SP = StickmanParts;

namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kWood{0.45f, 0.3f, 0.18f, 1};
constexpr Color kDarkWood{0.3f, 0.2f, 0.12f, 1};
constexpr Color kRoof{0.55f, 0.22f, 0.16f, 1};
constexpr Color kIron{0.25f, 0.25f, 0.28f, 1};
constexpr Color kSteel{0.78f, 0.8f, 0.84f, 1};
constexpr Color kBrass{0.85f, 0.68f, 0.25f, 1};
constexpr Color kEarth{0.55f, 0.42f, 0.3f, 1};
constexpr Color kWindow{0.2f, 0.24f, 0.3f, 1};
constexpr Color kTrousers{0.14f, 0.14f, 0.17f, 1};
constexpr Color kShadow{0.06f, 0.06f, 0.08f, 1};
constexpr int kOwn = 3;  // the vertex's own colour, untinted

// Hexagon corners of the map's cells (pointy-topped, outer radius 1.75).
constexpr float kOuterRadius = 1.75f;

using Build = std::function<void(MeshBuilder&, ModelStyle&)>;

// One map cell: a flat top at y = 0, a bevel falling 0.12 to the rim, and an earth block below.
// Slots 0, 2 and 1 let top, bevel and block take separate colours from the instance.
void Hex(MeshBuilder& b, ModelStyle&) {
    // A slight gap between neighbours draws the grid without any line geometry.
    const float top = kOuterRadius * 0.9f, rim = kOuterRadius * 0.97f;
    b.Paint(kWhite, 0);
    b.Prism({0, -0.02f, 0}, 6, top, top, 0.02f, 0, false);
    // Top face as a fan so it is one flat colour.
    for (int i = 0; i < 6; ++i) {
        auto corner = [&](int k, float r) {
            // Corner k lies at 60k degrees from +z towards +x, the same placing as a Prism that
            // starts at 0, so the fan, the bevel and the prisms share their edges.
            const float a = (60.0f * static_cast<float>(k)) * engine::Mathf::Deg2Rad;
            return Vector3{r * std::sin(a), 0, r * std::cos(a)};
        };
        b.Paint(kWhite, 0);
        b.Triangle({0, 0, 0}, corner(i, top), corner(i + 1, top), {0, -1, 0});
        // The bevel takes the cell's colour too (material 2), a shade darker by its slope.
        b.Paint(kWhite, 2);
        b.Quad(corner(i, top), corner(i + 1, top), corner(i + 1, rim) + Vector3{0, -0.12f, 0},
               corner(i, rim) + Vector3{0, -0.12f, 0}, {0, -1, 0});
    }
    b.Paint(kEarth, 1);
    // The block spans y = -0.9 to -0.9 + 0.78 = -0.12, where the bevel ends at the same rim
    // radius; changing either depth alone would open a gap.
    b.Prism({0, -0.9f, 0}, 6, rim, rim, 0.78f, 0, true);
}

void Border(MeshBuilder& b, ModelStyle& s) {
    s.role = ModelRole::Border;
    s.unlit = true;
    b.Paint(kWhite, 0);
    // u runs along the box's z, over its unit length from -0.5 to 0.5; DrawList passes the
    // material's texture offset beside it in params[2].
    b.SetUvAxis(2, -0.5f, 0.5f);
    b.Box({0, 0, 0}, {1, 1, 1});
}

void Base(MeshBuilder& b, ModelStyle&) {
    // A round stockade fort: walls in the side's base colour, a shingle roof, the flag pole
    // rising from its middle (the flag itself is its own model and slides on the pole).
    b.Paint(kWhite, 0);
    // Starting at 22.5 degrees turns a flat facet, not a corner, to each axis. The one facing -z
    // lies 2.0 * cos(22.5) = 1.85 out at the ground, which is where the door's back sits (1.95 -
    // 0.1).
    b.Prism({0, 0, 0}, 8, 2.0f, 1.9f, 2.4f, 22.5f);
    b.Paint(kDarkWood, kOwn);
    b.Prism({0, 2.4f, 0}, 8, 2.15f, 2.15f, 0.25f, 22.5f);
    for (int i = 0; i < 8; ++i) {
        const float a = (22.5f + 45.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
        // The battlements stand over the octagon's corners and reach down to 2.85 - 0.25 = 2.6,
        // inside the ledge that ends at 2.65, so they do not float.
        b.Box({2.0f * std::sin(a), 2.85f, 2.0f * std::cos(a)}, {0.45f, 0.5f, 0.45f});
    }
    // Material 1, the roof, takes the holder's colour.
    b.Paint(kWhite, 1);
    b.Prism({0, 2.65f, 0}, 8, 1.6f, 0.25f, 1.3f, 22.5f);
    b.Paint(kDarkWood, kOwn);
    b.Box({0, 0.7f, -1.95f}, {0.8f, 1.4f, 0.2f});
    b.Paint(kWindow, kOwn);
    b.Box({1.35f, 1.5f, -1.4f}, {0.45f, 0.45f, 0.2f}, Quaternion::Euler(0, -45, 0));
    b.Box({-1.35f, 1.5f, -1.4f}, {0.45f, 0.45f, 0.2f}, Quaternion::Euler(0, 45, 0));
    b.Paint(kIron, kOwn);
    // The roof ends at 2.65 + 1.3 = 3.95, so a pole starting at 3.9 is rooted slightly inside it.
    b.Prism({0, 3.9f, 0}, 6, 0.07f, 0.06f, 1.6f);
    b.Paint(kBrass, kOwn);
    b.Ball({0, 5.55f, 0}, {0.2f, 0.2f, 0.2f});
}

void BoardPanel(MeshBuilder& b, ModelStyle& s) {
    // The merge board's tray and its slots: flat colour, so they read the same in any light.
    s.unlit = true;
    b.Paint(kWhite, 0);
    b.Box({0, 0, 0}, {1, 1, 1});
}

void Fragment(MeshBuilder& b, ModelStyle& s) {
    s.cull = true;
    b.Paint(kWood, kOwn);
    b.Box({0, 0, 0}, {0.7f, 0.5f, 0.25f}, Quaternion::Euler(12, 0, 20));
    b.Paint(kRoof, kOwn);
    b.Box({0.15f, 0.25f, 0}, {0.35f, 0.2f, 0.3f}, Quaternion::Euler(-20, 30, 0));
}

void Flag(MeshBuilder& b, ModelStyle&) {
    // Material 1 is the cloth, which takes the holder's colour.
    b.Paint(kWhite, 1);
    b.Box({0.72f, -0.45f, 0}, {1.3f, 0.8f, 0.05f});
    b.Paint(kWhite, 0);
    b.Box({0.72f, -0.45f, -0.035f}, {0.35f, 0.35f, 0.02f}, Quaternion::Euler(0, 0, 45));
    b.Paint(kIron, kOwn);
    b.Box({0.04f, -0.45f, 0}, {0.1f, 0.95f, 0.1f});
}

// Modelled in the stickman's own space, at the right hand, so that the same vertices serve inside
// the figure's mesh and when Dress draws the item alone.
void Gun(MeshBuilder& b, ModelStyle& s) {
    s.role = ModelRole::Wardrobe;
    // The part number holds limb and item together: limb + kLimbCount * item. Item 0 is the bare
    // body, whose mask bit DrawList sets on every figure; a worn item needs its own bit.
    b.Paint(kIron, kOwn, SP::RightArm + SP::kLimbCount * SP::ItemOf("gun"));
    b.Box({0.24f, 0.7f, 0.28f}, {0.07f, 0.09f, 0.62f});
    b.Paint(kWood, kOwn, SP::RightArm + SP::kLimbCount * SP::ItemOf("gun"));
    b.Box({0.24f, 0.64f, -0.02f}, {0.09f, 0.16f, 0.22f});
}

// The soles rest at y = 0 (boot centre 0.04 less half its height) and the toes point to +z.
// DrawList enlarges figures about this origin, so the feet stay on the ground.
void Stickman(MeshBuilder& b, ModelStyle& s) {
    s.role = ModelRole::Stickman;
    b.Paint(kWhite, 0, SP::Torso);
    b.Box({0, 1.02f, 0}, {0.34f, 0.6f, 0.2f});
    b.Box({0, 0.76f, 0}, {0.3f, 0.12f, 0.18f});
    b.Part(SP::Head);
    b.Ball({0, 1.56f, 0}, {0.4f, 0.42f, 0.4f});
    b.Box({0, 1.34f, 0}, {0.1f, 0.1f, 0.1f});
    for (int side : {-1, 1}) {
        const float x = static_cast<float>(side);
        b.Part(side < 0 ? SP::LeftArm : SP::RightArm);
        b.Box({0.235f * x, 1.0f, 0}, {0.11f, 0.58f, 0.11f});
        // Dark trousers and boots: a unit keeps a dark part that stands out even on a cell
        // of its own colour.
        b.Paint(kTrousers, kOwn, side < 0 ? SP::LeftLeg : SP::RightLeg);
        b.Box({0.095f * x, 0.37f, 0}, {0.13f, 0.72f, 0.14f});
        b.Box({0.095f * x, 0.04f, 0.05f}, {0.14f, 0.08f, 0.24f});
        // Back to the body's paint for the next pass: Part changes only the limb, so without this
        // the right arm would come out in the trousers' colour.
        b.Paint(kWhite, 0, SP::Torso);
    }
    // A shadow on the ground under every figure, darker than any cell.
    b.Paint(kShadow, kOwn, SP::Torso);
    b.Prism({0, 0.005f, 0}, 12, 0.42f, 0.42f, 0.01f, 0, false);
    // The stand's top is level with the soles (-0.12 + 0.12 = 0). It has an item number of its
    // own, and DrawList sets that bit for figurines only, so soldiers on the map go without it.
    b.Paint(kDarkWood, kOwn, SP::Torso + SP::kLimbCount * SP::kStandItem);
    b.Prism({0, -0.12f, 0}, 8, 0.55f, 0.5f, 0.12f, 22.5f);
    b.Paint(kBrass, kOwn, SP::Torso + SP::kLimbCount * SP::kStandItem);
    b.Prism({0, -0.01f, 0}, 8, 0.5f, 0.5f, 0.01f, 22.5f, false);
}

// The wardrobe: each item hangs on the limb it moves with.
void Item(MeshBuilder& b, std::string_view id, int limb) {
    b.Part(limb + SP::kLimbCount * SP::ItemOf(id));
}

// The helmets as data: each is a few prisms and boxes on the head, in its own colours.
// A part is a prism (sides > 0) from `at` up by `height`, or a box of `size` at `at`.
struct HatPart {
    // Cone and Block fill this struct by position, and neighbouring fields share a type, so
    // swapping two of them would still compile and quietly bend the hats.
    Color color;
    Vector3 at;
    int sides = 0;
    float bottom = 0, top = 0, height = 0, turn = 0;
    bool caps = true;
    Vector3 size{};
};

struct Hat {
    // Names both the model and the wardrobe item. The view does not own its text, so it has to
    // point at something lasting, such as a literal.
    std::string_view id;
    std::vector<HatPart> parts;
};

HatPart Cone(Color c, Vector3 at, int sides, float bottom, float top, float height, float turn = 0,
             bool caps = true) {
    return {c, at, sides, bottom, top, height, turn, caps, {}};
}
// With 0 sides, HatModel takes the part for a box and reads only its colour, place and size.
HatPart Block(Color c, Vector3 at, Vector3 size) {
    return {c, at, 0, 0, 0, 0, 0, true, size};
}

constexpr Color kKepi{0.15f, 0.2f, 0.45f, 1};
constexpr Color kFelt{0.62f, 0.5f, 0.32f, 1};
constexpr Color kCavalry{0.12f, 0.15f, 0.32f, 1};
constexpr Color kBandana{0.8f, 0.12f, 0.1f, 1};
constexpr Color kLeather{0.42f, 0.27f, 0.14f, 1};
constexpr Color kStraw{0.9f, 0.78f, 0.4f, 1};
constexpr Color kRedBand{0.75f, 0.2f, 0.15f, 1};
constexpr Color kPlume{0.85f, 0.12f, 0.12f, 1};
constexpr Color kSnow{0.93f, 0.92f, 0.88f, 1};

// Made on the first call and unchanged afterwards, which is what lets HatOf hand out pointers into
// it. The cavalry hat's brass band is an open tube of radius 0.205 around a crown of 0.2 at its
// foot, so that it shows outside the felt.
const std::vector<Hat>& Hats() {
    static const std::vector<Hat> hats = {
        {"helmet_kepi",
         {Cone(kKepi, {0, 1.68f, 0}, 8, 0.21f, 0.18f, 0.2f, 22.5f),
          Block(kIron, {0, 1.7f, 0.2f}, {0.3f, 0.03f, 0.14f})}},
        {"helmet_campaign_hat",
         {Cone(kFelt, {0, 1.7f, 0}, 10, 0.38f, 0.38f, 0.03f),
          Cone(kFelt, {0, 1.72f, 0}, 4, 0.2f, 0.05f, 0.24f, 45)}},
        {"helmet_cavalry",
         {Cone(kCavalry, {0, 1.7f, 0}, 10, 0.33f, 0.33f, 0.03f),
          Cone(kCavalry, {0, 1.72f, 0}, 8, 0.2f, 0.17f, 0.18f, 22.5f),
          Cone(kBrass, {0, 1.73f, 0}, 8, 0.205f, 0.205f, 0.04f, 22.5f, false)}},
        {"helmet_bandana",
         {Cone(kBandana, {0, 1.58f, 0}, 8, 0.215f, 0.2f, 0.16f, 22.5f),
          Block(kBandana, {0, 1.6f, -0.24f}, {0.08f, 0.08f, 0.12f})}},
        {"helmet_stetson",
         {Cone(kLeather, {0, 1.7f, 0}, 10, 0.42f, 0.42f, 0.03f),
          Cone(kLeather, {0, 1.72f, 0}, 8, 0.2f, 0.17f, 0.22f, 22.5f)}},
        {"helmet_sombrero",
         {Cone(kStraw, {0, 1.7f, 0}, 12, 0.56f, 0.5f, 0.05f),
          Cone(kStraw, {0, 1.74f, 0}, 8, 0.19f, 0.04f, 0.34f),
          Cone(kRedBand, {0, 1.75f, 0}, 8, 0.175f, 0.16f, 0.05f, 0, false)}},
        // The store's two: a brass dragoon helmet with a red plume, a marshal's white hat.
        {"helmet_dragoon",
         {Cone(kBrass, {0, 1.62f, 0}, 10, 0.23f, 0.2f, 0.22f),
          Cone(kBrass, {0, 1.84f, 0}, 10, 0.2f, 0.05f, 0.12f),
          Block(kPlume, {0, 2.0f, -0.05f}, {0.08f, 0.22f, 0.3f}),
          Block(kIron, {0, 1.66f, 0.21f}, {0.3f, 0.03f, 0.12f})}},
        {"helmet_marshal",
         {Cone(kSnow, {0, 1.7f, 0}, 12, 0.46f, 0.44f, 0.03f),
          Cone(kSnow, {0, 1.72f, 0}, 8, 0.21f, 0.18f, 0.26f, 22.5f),
          Cone(kBrass, {0, 1.73f, 0}, 8, 0.215f, 0.205f, 0.05f, 22.5f, false)}},
    };
    return hats;
}

void HatModel(MeshBuilder& b, ModelStyle& s, const Hat& hat) {
    s.role = ModelRole::Wardrobe;
    // ItemOf has to know the hat's id, as Dress sets the mask bit from the same lookup on the
    // renderer's mesh kind.
    const int part = SP::Head + SP::kLimbCount * SP::ItemOf(hat.id);
    for (const HatPart& p : hat.parts) {
        b.Paint(p.color, kOwn, part);
        if (p.sides > 0)
            b.Prism(p.at, p.sides, p.bottom, p.top, p.height, p.turn, p.caps);
        else
            b.Box(p.at, p.size);
    }
}

// The tier a figure has reached, worn on the chest and on the back so it reads from any
// side, on the board and on the map alike: a bronze, silver or gold plate with one, two or
// three bars, and for a hero a gold star on red.
void Badge(MeshBuilder& b, ModelStyle& s, std::string_view id, int bars) {
    s.role = ModelRole::Wardrobe;
    const int part = SP::Torso + SP::kLimbCount * SP::ItemOf(id);
    // Indexed by the number of bars, with 0 for the hero's red plate, so `bars` must stay within 0
    // to 3.
    constexpr Color kPlates[] = {
        {0.8f, 0.15f, 0.12f, 1}, {0.72f, 0.45f, 0.2f, 1}, {0.8f, 0.82f, 0.86f, 1}, {1, 0.8f, 0.15f, 1}};
    constexpr Color kMark{0.1f, 0.08f, 0.06f, 1};
    constexpr Color kStar{1, 0.85f, 0.2f, 1};
    for (float side : {1.0f, -1.0f}) {
        b.Paint(kPlates[bars], kOwn, part);
        // The plate spans 0.10 to 0.14 from the middle, starting right at the torso's surface (0.2
        // / 2); the marks reach 0.155 so that they stand proud of it.
        b.Box({0, 1.08f, 0.12f * side}, {0.3f, 0.34f, 0.04f});
        if (bars == 0) {
            b.Paint(kStar, kOwn, part);
            b.Box({0, 1.08f, 0.145f * side}, {0.2f, 0.06f, 0.02f});
            b.Box({0, 1.08f, 0.145f * side}, {0.06f, 0.2f, 0.02f});
            b.Box({0, 1.08f, 0.145f * side}, {0.12f, 0.12f, 0.02f}, Quaternion::Euler(0, 0, 45));
            continue;
        }
        b.Paint(kMark, kOwn, part);
        for (int i = 0; i < bars; ++i) {
            // Centres the stack on the plate: three bars lie at 0.99, 1.08 and 1.17, two at 1.035
            // and 1.125, a single one at 1.08.
            const float y = 1.08f + (static_cast<float>(i) - static_cast<float>(bars - 1) * 0.5f) * 0.09f;
            b.Box({0, y, 0.145f * side}, {0.22f, 0.045f, 0.02f});
        }
    }
}

// Builds the shield lying flat in a mesh of its own, then copies it, turned, into the shared
// builder, because Prism can only stand upright. With `sides` at 0 the face is a rectangular
// board.
void Shield(MeshBuilder& b, std::string_view id, Color face, Color trim, int sides) {
    const int part = SP::LeftArm + SP::kLimbCount * SP::ItemOf(id);
    MeshData disc;
    MeshBuilder d(disc);
    d.Paint(face, kOwn, part);
    if (sides > 0)
        d.Prism({0, 0, 0}, sides, 0.26f, 0.26f, 0.05f, 0);
    else
        d.Box({0, 0.025f, 0}, {0.36f, 0.05f, 0.5f});
    d.Paint(trim, kOwn, part);
    d.Prism({0, 0.05f, 0}, 5, 0.09f, 0.09f, 0.02f);
    // Made lying flat, then stood up against the outside of the left forearm.
    const Quaternion turn = Quaternion::Euler(0, 0, 90);
    // The quarter turn about z sends the disc's up to -x, away from the body. The arm's outer face
    // is at -0.235 - 0.055 = -0.29, and the shield's back stands just clear of it at -0.3.
    const Vector3 at{-0.3f, 0.85f, 0.05f};
    // Written as i + 2 < size because size - 2 would wrap round on an empty list, the count being
    // unsigned.
    for (size_t i = 0; i + 2 < disc.indices.size(); i += 3) {
        Vector3 p[3];
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = disc.vertices[disc.indices[i + static_cast<size_t>(k)]];
            p[k] = turn * Vector3{v.position[0], v.position[1], v.position[2]} + at;
        }
        // Faces are flat, so the first corner's colour and normal stand for the whole triangle.
        const Vertex& v = disc.vertices[disc.indices[i]];
        const Vector3 n = turn * Vector3{v.normal[0], v.normal[1], v.normal[2]};
        b.Paint({v.color[0], v.color[1], v.color[2], v.color[3]}, kOwn, part);
        // Triangle wants a point inside the solid, not a normal: one step from the face's centre
        // against the turned normal gives it, and the face keeps its outward side.
        b.Triangle(p[0], p[1], p[2], (p[0] + p[1] + p[2]) / 3.0f - n);
    }
}

void Sword(MeshBuilder& b, std::string_view id, Color blade, Color hilt, float length, float width) {
    // Sheathed at the left hip, hanging down and back, so it never fights the gun.
    Item(b, id, SP::Torso);
    const Quaternion tilt = Quaternion::Euler(-25, 0, 0);
    b.Paint(blade, kOwn);
    // Paint without a part passes part 0, so the item has to be named again after a change of
    // colour.
    Item(b, id, SP::Torso);
    // The blade's upper end stays 0.2 above the hip point along the tilt whatever its length: a
    // sabre of 0.7 is centred at -0.15 and reaches -0.5, a bowie of 0.4 is centred at 0 and
    // reaches -0.2.
    b.Box(Vector3{-0.22f, 0.62f, -0.12f} + tilt * Vector3{0, -length * 0.5f + 0.2f, 0},
          {0.04f, length, width}, tilt);
    b.Paint(hilt, kOwn);
    Item(b, id, SP::Torso);
    b.Box({-0.22f, 0.84f, -0.05f}, {0.06f, 0.14f, 0.06f}, tilt);
    b.Box({-0.22f, 0.78f, -0.08f}, {0.06f, 0.03f, 0.18f}, tilt);
}

void Bullet(MeshBuilder& b, ModelStyle& s) {
    s.unlit = true;
    b.Paint(kWhite, 0);
    b.Ball({0, 0, 0}, {0.3f, 0.3f, 0.3f});
}

// Centred on the origin at about unit size, since EmitParticles scales each copy itself. `shape` 0
// is a ball, 1 a tumbled cube, 2 a thin coin; another number would leave the mesh empty.
void Particle(MeshBuilder& b, ModelStyle& s, int shape, bool unlit) {
    s.role = ModelRole::Particles;
    s.unlit = unlit;
    // EmitParticles fills colour 0 alone, so a face in slot 1 or 2 would be tinted by zeros.
    b.Paint(kWhite, 0);
    if (shape == 0) b.Ball({0, 0, 0}, {1, 1, 1});
    if (shape == 1) b.Box({0, 0, 0}, {0.8f, 0.8f, 0.8f}, Quaternion::Euler(30, 20, 10));
    if (shape == 2) {
        b.Paint(kWhite, 0);
        b.Prism({0, -0.08f, 0}, 8, 0.5f, 0.5f, 0.16f);
    }
}

// The ring has a radius of 1, so an object scaled evenly by R shows a ring of radius R.
void RangeCircle(MeshBuilder& b, ModelStyle& s) {
    s.unlit = true;
    b.Paint(kWhite, 0);
    constexpr int kDashes = 24;
    for (int i = 0; i < kDashes; i += 1) {
        const float a = 360.0f * static_cast<float>(i) / kDashes;
        // The same angle in radians for sin and cos, while `a` stays in degrees for Euler. Dash 6
        // has a = 90 and lies at x = 1, z = 0; its yaw keeps the 0.12 side along the circle.
        const float r = a * engine::Mathf::Deg2Rad;
        b.Box({std::sin(r), 0.08f, std::cos(r)}, {0.12f, 0.04f, 0.16f}, Quaternion::Euler(0, a, 0));
    }
}

void Turret(MeshBuilder& b, ModelStyle&) {
    b.Paint(kWhite, 0);
    b.Prism({0, 0, 0}, 8, 0.8f, 0.65f, 1.1f, 22.5f);
    b.Paint(kDarkWood, kOwn);
    b.Prism({0, 1.1f, 0}, 8, 0.72f, 0.72f, 0.15f, 22.5f);
}

void TurretGun(MeshBuilder& b, ModelStyle&) {
    b.Paint(kIron, kOwn);
    // The barrel runs from z = -0.05 to 1.15, so the gun turns about the ball at the origin and
    // points along +z.
    b.Box({0, 0, 0.55f}, {0.22f, 0.22f, 1.2f});
    b.Paint(kBrass, kOwn);
    b.Ball({0, 0, 0}, {0.5f, 0.45f, 0.5f});
}

void TurretPedestal(MeshBuilder& b, ModelStyle&) {
    b.Paint(kWhite, 0);
    b.Prism({0, 0, 0}, 6, 1.3f, 1.2f, 0.2f, 0);
}

void TurretFragment(MeshBuilder& b, ModelStyle&) {
    b.Paint(kIron, kOwn);
    b.Box({0, 0, 0}, {0.4f, 0.3f, 0.3f}, Quaternion::Euler(20, 30, 10));
}

void PaintSpray(MeshBuilder& b, ModelStyle& s) {
    Particle(b, s, 0, true);
}

// Scenery: the material colour (from the terrain set) tints the leaves, cacti and rock;
// trunks, roofs and doors keep their own colours.
void TreePine(MeshBuilder& b, ModelStyle&) {
    b.Paint(kWood, kOwn);
    b.Prism({0, 0, 0}, 5, 0.12f, 0.1f, 0.5f);
    b.Paint(kWhite, 0);
    // Each higher tier starts below the tip of the one beneath (0.85 against 0.4 + 0.8 = 1.2), so
    // no gap shows between them, and the 20-degree steps keep the seven facets from lining up.
    b.Prism({0, 0.4f, 0}, 7, 0.65f, 0, 0.8f, 10);
    b.Prism({0, 0.85f, 0}, 7, 0.5f, 0, 0.7f, 30);
    b.Prism({0, 1.25f, 0}, 7, 0.34f, 0, 0.6f, 50);
}

void TreeOak(MeshBuilder& b, ModelStyle&) {
    b.Paint(kWood, kOwn);
    b.Prism({0, 0, 0}, 6, 0.13f, 0.1f, 0.7f);
    b.Paint(kWhite, 0);
    b.Ball({0, 1.0f, 0}, {1.0f, 0.85f, 1.0f});
    b.Ball({0.3f, 0.8f, 0.2f}, {0.6f, 0.55f, 0.6f});
}

void Bush(MeshBuilder& b, ModelStyle&) {
    b.Paint(kWhite, 0);
    b.Ball({0, 0.3f, 0}, {0.8f, 0.6f, 0.8f});
    b.Ball({0.35f, 0.22f, 0.15f}, {0.5f, 0.42f, 0.5f});
    b.Ball({-0.3f, 0.2f, -0.1f}, {0.45f, 0.38f, 0.45f});
}

void RockSmall(MeshBuilder& b, ModelStyle&) {
    b.Paint(kWhite, 0);
    b.Ball({0, 0.2f, 0}, {0.8f, 0.5f, 0.7f});
}

void RockLarge(MeshBuilder& b, ModelStyle&) {
    b.Paint(kWhite, 0);
    b.Ball({0, 0.4f, 0}, {1.2f, 0.9f, 1.0f});
    b.Ball({0.45f, 0.22f, 0.3f}, {0.6f, 0.45f, 0.55f});
}

void CactusTall(MeshBuilder& b, ModelStyle&) {
    b.Paint(kWhite, 0);
    b.Prism({0, 0, 0}, 6, 0.16f, 0.14f, 1.2f);
    b.Prism({0, 1.2f, 0}, 6, 0.14f, 0.0f, 0.12f);
    // Each arm is a bar that starts inside the trunk and carries an upright near its outer end:
    // this one spans x = 0.07 to 0.37, and the trunk's radius here is about 0.15.
    b.Box({0.22f, 0.6f, 0}, {0.3f, 0.1f, 0.1f});
    b.Prism({0.34f, 0.6f, 0}, 6, 0.09f, 0.08f, 0.4f);
    b.Box({-0.2f, 0.8f, 0}, {0.26f, 0.09f, 0.09f});
    b.Prism({-0.3f, 0.8f, 0}, 6, 0.08f, 0.07f, 0.3f);
}

void CactusRound(MeshBuilder& b, ModelStyle&) {
    b.Paint(kWhite, 0);
    b.Ball({0, 0.3f, 0}, {0.6f, 0.6f, 0.6f});
    b.Paint({0.95f, 0.45f, 0.6f, 1}, kOwn);
    b.Ball({0, 0.62f, 0}, {0.14f, 0.1f, 0.14f});
}

void House(MeshBuilder& b, float height) {
    b.Paint(kWhite, 0);
    b.Box({0, height * 0.5f, 0}, {1.0f, height, 0.9f});
    b.Paint(kRoof, kOwn);
    // Starting at 45 degrees sets the roof's four corners on the diagonals, so its sides run
    // parallel to the walls. They lie 0.78 * cos(45) = 0.55 out and overhang walls 0.5 and 0.45
    // from the middle.
    b.Prism({0, height, 0}, 4, 0.78f, 0.05f, 0.45f, 45);
    b.Paint(kDarkWood, kOwn);
    b.Box({0, 0.25f, -0.46f}, {0.25f, 0.5f, 0.04f});
    b.Paint(kWindow, kOwn);
    // Rows go up while their centres stay more than 0.1 under the eaves: a height of 0.9 gets one
    // row at 0.55, a height of 1.7 gets three at 0.55, 0.95 and 1.35.
    for (float y = 0.55f; y < height - 0.1f; y += 0.4f) {
        b.Box({0.3f, y, -0.46f}, {0.18f, 0.16f, 0.04f});
        b.Box({-0.3f, y, -0.46f}, {0.18f, 0.16f, 0.04f});
    }
}

// The fallback: Resolve builds this box for a name that BuildKind does not know, so the object
// still shows, resting on y = 0.
void Marker(MeshBuilder& b, ModelStyle&) {
    b.Paint(kWhite, 0);
    b.Box({0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
}

// Where a drop's troops will appear: a bright ring on the cell and an arrow over it,
// flat-lit so it reads on every colour of cell.
void DeployMarker(MeshBuilder& b, ModelStyle& s) {
    s.unlit = true;
    b.Paint({0.08f, 0.08f, 0.1f, 1}, kOwn);
    // Without caps the prism is an open band that leaves the cell visible in its middle. The
    // bright band lies inside this dark one and its top edge is 0.03 higher.
    b.Prism({0, 0.02f, 0}, 6, 1.05f, 1.05f, 0.1f, 30, false);
    b.Paint({1, 0.92f, 0.2f, 1}, kOwn);
    b.Prism({0, 0.03f, 0}, 6, 0.92f, 0.92f, 0.12f, 30, false);
    // The arrow points down: its head widens from 0.05 at y = 2.2 to 1.3 at 4.2, where the shaft
    // takes over.
    b.Prism({0, 2.2f, 0}, 4, 0.05f, 1.3f, 2.0f, 45);
    b.Prism({0, 4.2f, 0}, 8, 0.5f, 0.5f, 2.2f, 22.5f);
}

void HealthBarModel(MeshBuilder& b, ModelStyle& s) {
    s.role = ModelRole::HealthBar;
    s.unlit = true;
    s.cull = false;
    // Part 0 is the backing; part 1 the fill, which the shader shortens to the value. Both
    // are quads in the camera's plane, the fill a hair nearer.
    b.Paint({0.12f, 0.1f, 0.1f, 1}, kOwn, 0);
    // EmitBar lays the model's z along the camera's forward, so an inside point at +z turns the
    // quads to the viewer, and the fill's z of -0.01 brings it nearer.
    b.Quad({-0.52f, -0.09f, 0}, {0.52f, -0.09f, 0}, {0.52f, 0.09f, 0}, {-0.52f, 0.09f, 0}, {0, 0, 1});
    // Slot 0 takes the red-to-green colour that EmitBar mixes for the value; the part here is no
    // limb.
    b.Paint(kWhite, 0, 1);
    b.Quad({0, -0.06f, -0.01f}, {1, -0.06f, -0.01f}, {1, 0.06f, -0.01f}, {0, 0.06f, -0.01f}, {0, 0, 1});
}

// The order carries no meaning, as names are compared one by one. A wearable's builder names its
// item id again, and the two must agree: Dress sets the mask bit by mesh kind, while the vertices
// carry the item found by that id.
const std::vector<std::pair<std::string_view, Build>>& Catalogue() {
    static const std::vector<std::pair<std::string_view, Build>> table = {
        {"hex", Hex},
        {"border", Border},
        {"base", Base},
        {"base_fragment", Fragment},
        {"board_panel", BoardPanel},
        {"deploy_marker", DeployMarker},
        {"flag", Flag},
        {"gun", Gun},
        {"stickman", Stickman},
        {"badge_1", [](MeshBuilder& b, ModelStyle& s) { Badge(b, s, "badge_1", 1); }},
        {"badge_2", [](MeshBuilder& b, ModelStyle& s) { Badge(b, s, "badge_2", 2); }},
        {"badge_3", [](MeshBuilder& b, ModelStyle& s) { Badge(b, s, "badge_3", 3); }},
        {"badge_hero", [](MeshBuilder& b, ModelStyle& s) { Badge(b, s, "badge_hero", 0); }},
        {"shield_star",
         [](MeshBuilder& b, ModelStyle& s) {
             // Shield and Sword are not given the style, so their entries set the role. Without it
             // Rescan would list the item as a drawable of its own and the figure's mask would not
             // get its bit.
             s.role = ModelRole::Wardrobe;
             Shield(b, "shield_star", {0.15f, 0.25f, 0.6f, 1}, {0.95f, 0.85f, 0.3f, 1}, 10);
         }},
        {"shield_round",
         [](MeshBuilder& b, ModelStyle& s) {
             s.role = ModelRole::Wardrobe;
             Shield(b, "shield_round", {0.5f, 0.5f, 0.55f, 1}, kSteel, 12);
         }},
        {"shield_barrel_lid",
         [](MeshBuilder& b, ModelStyle& s) {
             s.role = ModelRole::Wardrobe;
             Shield(b, "shield_barrel_lid", kWood, kIron, 9);
         }},
        {"shield_plank",
         [](MeshBuilder& b, ModelStyle& s) {
             s.role = ModelRole::Wardrobe;
             Shield(b, "shield_plank", {0.6f, 0.45f, 0.28f, 1}, kIron, 0);
         }},
        {"sword_sabre",
         [](MeshBuilder& b, ModelStyle& s) {
             s.role = ModelRole::Wardrobe;
             Sword(b, "sword_sabre", kSteel, kBrass, 0.7f, 0.06f);
         }},
        {"sword_bayonet",
         [](MeshBuilder& b, ModelStyle& s) {
             s.role = ModelRole::Wardrobe;
             Sword(b, "sword_bayonet", kSteel, kIron, 0.5f, 0.04f);
         }},
        {"sword_machete",
         [](MeshBuilder& b, ModelStyle& s) {
             s.role = ModelRole::Wardrobe;
             Sword(b, "sword_machete", {0.65f, 0.66f, 0.68f, 1}, kDarkWood, 0.6f, 0.1f);
         }},
        {"sword_bowie",
         [](MeshBuilder& b, ModelStyle& s) {
             s.role = ModelRole::Wardrobe;
             Sword(b, "sword_bowie", kSteel, kWood, 0.4f, 0.07f);
         }},
        {"bullet", Bullet},
        {"paint_spray", PaintSpray},
        {"range_circle", RangeCircle},
        {"state_sight", [](MeshBuilder&, ModelStyle& s) { s.role = ModelRole::Sight; }},
        {"turret", Turret},
        {"turret_gun", TurretGun},
        {"turret_pedestal", TurretPedestal},
        {"turret_fragment", TurretFragment},
        {"tree_pine", TreePine},
        {"tree_oak", TreeOak},
        {"bush", Bush},
        {"rock_small", RockSmall},
        {"rock_large", RockLarge},
        {"cactus_tall", CactusTall},
        {"cactus_round", CactusRound},
        {"house_small", [](MeshBuilder& b, ModelStyle&) { House(b, 0.9f); }},
        {"house_tall", [](MeshBuilder& b, ModelStyle&) { House(b, 1.7f); }},
        {"particle_splash", [](MeshBuilder& b, ModelStyle& s) { Particle(b, s, 0, false); }},
        {"particle_puff", [](MeshBuilder& b, ModelStyle& s) { Particle(b, s, 0, true); }},
        {"particle_dust", [](MeshBuilder& b, ModelStyle& s) { Particle(b, s, 0, false); }},
        {"particle_burst", [](MeshBuilder& b, ModelStyle& s) { Particle(b, s, 1, false); }},
        {"particle_debris", [](MeshBuilder& b, ModelStyle& s) { Particle(b, s, 1, false); }},
        {"particle_coin", [](MeshBuilder& b, ModelStyle& s) { Particle(b, s, 2, true); }},
        {"particle_levelup", [](MeshBuilder& b, ModelStyle& s) { Particle(b, s, 1, true); }},
        {"particle_explosion", [](MeshBuilder& b, ModelStyle& s) { Particle(b, s, 0, true); }},
        {"_health_bar", HealthBarModel},
    };
    return table;
}
const Hat* HatOf(std::string_view kind) {
    for (const Hat& hat : Hats())
        if (hat.id == kind) return &hat;
    return nullptr;
}

// Adds the shape of `kind` to whatever the builder already holds, which lets Resolve stack the
// items onto the stickman. On false neither mesh nor style has been touched.
bool BuildKind(std::string_view kind, MeshBuilder& builder, ModelStyle& style) {
    if (const Hat* hat = HatOf(kind)) {
        HatModel(builder, style, *hat);
        return true;
    }
    for (const auto& [name, build] : Catalogue()) {
        if (name == kind) {
            build(builder, style);
            return true;
        }
    }
    return false;
}
}  // namespace

ModelLibrary::ModelLibrary() {
    // EmitBar asks for the bar's id directly, not by name, so the model has to exist from the
    // start.
    healthBar_ = Resolve("_health_bar");
}

// Answers without building anything. Resolve cannot tell a caller the same, since it gives an
// unknown name a valid id too.
bool ModelLibrary::Known(std::string_view kind) const {
    if (HatOf(kind)) return true;
    for (const auto& [name, build] : Catalogue())
        if (name == kind) return true;
    return false;
}

// A name is built on its first call and later calls return the stored id; this holds for unknown
// names as well, each with a marker model of its own. The id is the count before the new model is
// added: with five models in the list, the next gets 5.
int ModelLibrary::Resolve(std::string_view kind) {
    if (auto it = ids_.find(std::string(kind)); it != ids_.end()) return it->second;
    auto model = std::make_unique<Model>();
    model->kind = std::string(kind);
    MeshBuilder builder(model->mesh);
    if (!BuildKind(kind, builder, model->style)) Marker(builder, model->style);
    if (model->style.role == ModelRole::Stickman) {
        // Every item a stickman can carry is part of its own mesh, hidden by the instance's
        // item mask unless it wears it: the whole crowd stays one draw call.
        for (std::string_view item : SP::kItems) {
            // A scratch style: the item's builder sets the role to Wardrobe, which would otherwise
            // overwrite the stickman's own.
            ModelStyle itemStyle;
            // DrawList keeps the item mask in a float, which holds whole numbers exactly up to
            // 2^24, so item numbers have to stay at 23 or below for every bit to survive.
            BuildKind(item, builder, itemStyle);
        }
    }
    const int id = static_cast<int>(models_.size());
    models_.push_back(std::move(model));
    ids_.emplace(std::string(kind), id);
    return id;
}

// Turns a closed outline, given as x, z pairs, into a flat ribbon at y = 0. The last point joins
// back to the first; an odd number left at the end is ignored, and an empty list or a single point
// gives an empty mesh.
MeshData ModelLibrary::OutlineRibbon(const std::vector<float>& xz, float width) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.Paint(kWhite, 0);
    const size_t n = xz.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a{xz[2 * i], 0, xz[2 * i + 1]};
        const Vector3 c{xz[2 * ((i + 1) % n)], 0, xz[2 * ((i + 1) % n) + 1]};
        const Vector3 along = c - a;
        // Coinciding points give no direction to normalise. The corner is not lost, as the next
        // piece of real length draws a joint at the same place.
        if (along.magnitude() < 1e-5f) continue;
        // Half the width, square to the segment: from (0, 0) to (0, 1) in x, z with a width of
        // 0.2, `side` is (0.1, 0, 0) and the quad covers x from -0.1 to 0.1.
        const Vector3 side = Vector3::Cross(Vector3::up(), along).normalized() * (width * 0.5f);
        // Flat, facing up: the "inside" lies below.
        const Vector3 below = (a + c) * 0.5f - Vector3{0, 1, 0};
        b.Quad(a - side, c - side, c + side, a + side, below);
        // Round the joint so corners do not notch.
        b.Prism(a - Vector3{0, 0.001f, 0}, 6, width * 0.5f, width * 0.5f, 0.001f, 0, true);
    }
    return mesh;
}

}  // namespace render
