/*
 * Reads a state's JSON into a local map, field by field, and hands it over once the finished shape
 * has also passed a playability test. Read loads the content and passes it to Parse, which sends
 * each value through a Reader; its helpers return false after writing one message, so the first
 * failure ends the parse. Unplayable then works on the assembled geometry, since it needs the
 * outline, bases, blocks and scale together. Centre and MovedTo are plain geometry on a map that
 * is already filled and report no errors.
 */
#include "level/StateMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ContentFile.h"
#include "engine/physics/Outline.h"
#include "hexmap/HexMetrics.h"

namespace game {
namespace {
using engine::ordered_json;
using engine::Vector2;
using engine::Vector3;

// A failure path through the file: "blocks[2].outline[5]".
struct Reader {
    // A view, not a copy: the name's characters must stay alive as long as the Reader does.
    std::string_view file;
    std::string& error;

    // Returns false in every case, so a caller can write "return Fail(...)" and record the message
    // in the same step. With file "a.json" and where "yMax" the text becomes "a.json: yMax: must
    // be above yMin"; an empty where drops the middle part.
    bool Fail(const std::string& where, const std::string& what) {
        error = std::string(file) + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }

    // Range is tested on the double before narrowing, so a value such as 1e300 is refused instead
    // of overflowing the float. Exactly 1e6 in size still passes.
    bool Number(const ordered_json& j, const std::string& where, float& out) {
        if (!j.is_number()) return Fail(where, std::string("expected a number, found ") + j.type_name());
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e6) return Fail(where, "number out of range");
        out = static_cast<float>(d);
        return true;
    }

    bool Point(const ordered_json& j, const std::string& where, Vector2& out) {
        if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
            float x = 0, z = 0;
            // The last element is z in both array lengths: [4, 7] and [4, 9, 7] both give (4, 7).
            // The middle element is skipped without even a type check.
            const size_t zi = j.size() - 1;
            if (!Number(j[0], where + "[0]", x) || !Number(j[zi], where + "[" + std::to_string(zi) + "]", z))
                return false;
            out = {x, z};
            return true;
        }
        // The object form looks for x and z alone and tolerates other keys, unlike Vector, which
        // refuses any key but x, y and z.
        if (j.is_object() && j.contains("x") && j.contains("z")) {
            float x = 0, z = 0;
            if (!Number(j["x"], where + ".x", x) || !Number(j["z"], where + ".z", z)) return false;
            out = {x, z};
            return true;
        }
        return Fail(where, "expected a point [x, z]");
    }

    bool Vector(const ordered_json& j, const std::string& where, Vector3& out) {
        // Filled locally so that a failure on the second or third axis leaves the caller's vector,
        // often a default, whole.
        Vector3 v;
        if (j.is_array() && j.size() == 3) {
            if (!Number(j[0], where + "[0]", v.x) || !Number(j[1], where + "[1]", v.y) ||
                !Number(j[2], where + "[2]", v.z))
                return false;
        } else if (j.is_object()) {
            // Unknown keys are looked for before missing ones, so a misspelled axis is reported by
            // the name the file actually uses.
            for (const auto& [key, value] : j.items())
                if (key != "x" && key != "y" && key != "z") return Fail(where, "unknown key \"" + key + "\"");
            if (!j.contains("x") || !j.contains("y") || !j.contains("z"))
                return Fail(where, "expected x, y and z");
            if (!Number(j["x"], where + ".x", v.x) || !Number(j["y"], where + ".y", v.y) ||
                !Number(j["z"], where + ".z", v.z))
                return false;
        } else {
            return Fail(where, "expected a vector [x, y, z]");
        }
        out = v;
        return true;
    }

    bool Outline(const ordered_json& j, const std::string& where, std::vector<Vector2>& out) {
        if (!j.is_array())
            return Fail(where, std::string("expected an array of points, found ") + j.type_name());
        if (j.size() < 3)
            return Fail(where, "an outline needs at least 3 points, found " + std::to_string(j.size()));
        std::vector<Vector2> points;
        for (size_t i = 0; i < j.size(); ++i) {
            Vector2 p;
            if (!Point(j[i], where + "[" + std::to_string(i) + "]", p)) return false;
            points.push_back(p);
        }
        // The shoelace sum gives twice the signed area: a unit square yields 2 or -2 depending on
        // winding, and fabs accepts both. The modulo joins the last point to the first, so the
        // file need not repeat the first point. Points on one line sum to about zero and are
        // refused, as is a figure of eight whose equal halves cancel.
        double area = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector2 a = points[i], b = points[(i + 1) % points.size()];
            area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        if (std::fabs(area) < 1e-3) return Fail(where, "the outline encloses no area");
        out = std::move(points);
        return true;
    }

    // Takes values 0 to count - 1, by number or by name. Names are found by comparing ToString of
    // each value in turn, so the match is exact, including case, and the enumeration must run
    // without gaps from 0.
    template <typename E>
    bool Enum(const ordered_json& j, const std::string& where, int count, E& out) {
        if (j.is_number_integer()) {
            const auto v = j.get<int64_t>();
            if (v < 0 || v >= count) return Fail(where, "no such value " + std::to_string(v));
            out = static_cast<E>(v);
            return true;
        }
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            for (int v = 0; v < count; ++v) {
                if (ToString(static_cast<E>(v)) == s) {
                    out = static_cast<E>(v);
                    return true;
                }
            }
            return Fail(where, "no such value \"" + s + "\"");
        }
        return Fail(where, std::string("expected a name or a number, found ") + j.type_name());
    }

    // Callers check that j is an object first. Passing this test is what makes later lookups such
    // as json["yMin"] valid, because indexing a const object with an absent key is undefined;
    // optional keys still need their own contains test.
    bool Keys(const ordered_json& j, const std::string& where,
              std::initializer_list<std::string_view> allowed,
              std::initializer_list<std::string_view> required) {
        for (const auto& [key, value] : j.items())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                return Fail(where, "unknown key \"" + key + "\"");
        for (std::string_view key : required)
            if (!j.contains(key)) return Fail(where, "missing key \"" + std::string(key) + "\"");
        return true;
    }
};

// Bound for Enum on block types, kept by hand: it has to follow the enumeration, since a value of
// 5 or more is refused by number and is not searched by name.
constexpr int kEnviromentTypeCount = 5;

}  // namespace

bool StateMap::Parse(const ordered_json& json, std::string_view name, StateMap& out, std::string& error) {
    Reader r{name, error};
    if (!json.is_object())
        return r.Fail("", std::string("expected an object at the top level, found ") + json.type_name());
    if (!r.Keys(json, "",
                {"stateType", "name", "outline", "yMin", "yMax", "pointBase1", "pointBase2", "blocks",
                 "settings", "fit"},
                {"stateType", "outline", "yMin", "yMax", "pointBase1", "pointBase2"}))
        return false;
    // Absent optional keys keep this object's member defaults, such as a scale of one and no
    // blocks.
    StateMap map;
    if (!r.Enum(json["stateType"], "stateType", kStateTypeCount, map.stateType)) return false;
    if (json.contains("name")) {
        if (!json["name"].is_string()) return r.Fail("name", "expected a string");
        map.name = json["name"].get<std::string>();
    }
    // How the tool placed the outline: a record for people, nothing the game reads.
    if (json.contains("fit") && !json["fit"].is_object()) return r.Fail("fit", "expected an object");
    if (!r.Outline(json["outline"], "outline", map.outline)) return false;
    if (!r.Number(json["yMin"], "yMin", map.yMin) || !r.Number(json["yMax"], "yMax", map.yMax)) return false;
    // Equal heights are refused too, so the height span is above zero.
    if (!(map.yMin < map.yMax)) return r.Fail("yMax", "must be above yMin");
    if (!r.Point(json["pointBase1"], "pointBase1", map.pointBase1)) return false;
    if (!r.Point(json["pointBase2"], "pointBase2", map.pointBase2)) return false;
    if (json.contains("blocks")) {
        const ordered_json& blocks = json["blocks"];
        if (!blocks.is_array())
            return r.Fail("blocks", std::string("expected an array, found ") + blocks.type_name());
        for (size_t i = 0; i < blocks.size(); ++i) {
            const std::string where = "blocks[" + std::to_string(i) + "]";
            const ordered_json& b = blocks[i];
            if (!b.is_object())
                return r.Fail(where, std::string("expected an object, found ") + b.type_name());
            if (!r.Keys(b, where, {"enviromentType", "name", "outline"}, {"enviromentType", "outline"}))
                return false;
            Block block;
            if (!r.Enum(b["enviromentType"], where + ".enviromentType", kEnviromentTypeCount,
                        block.enviromentType))
                return false;
            if (b.contains("name")) {
                if (!b["name"].is_string()) return r.Fail(where + ".name", "expected a string");
                block.name = b["name"].get<std::string>();
            }
            if (!r.Outline(b["outline"], where + ".outline", block.outline)) return false;
            map.blocks.push_back(std::move(block));
        }
    }
    if (json.contains("settings")) {
        const ordered_json& s = json["settings"];
        if (!s.is_object())
            return r.Fail("settings", std::string("expected an object, found ") + s.type_name());
        if (!r.Keys(s, "settings", {"statePosition", "stateScale", "eulerRotation"}, {})) return false;
        if (s.contains("statePosition") &&
            !r.Vector(s["statePosition"], "settings.statePosition", map.statePosition))
            return false;
        if (s.contains("stateScale") && !r.Vector(s["stateScale"], "settings.stateScale", map.stateScale))
            return false;
        if (s.contains("eulerRotation") &&
            !r.Vector(s["eulerRotation"], "settings.eulerRotation", map.eulerRotation))
            return false;
        // Needed before the area test in Unplayable, which multiplies the x and z scales: two
        // negative ones would give a positive product and slip through.
        if (map.stateScale.x <= 0 || map.stateScale.y <= 0 || map.stateScale.z <= 0)
            return r.Fail("settings.stateScale", "every axis must be above zero");
    }
    // An empty string means playable. The text already names the field at fault, hence the empty
    // where.
    if (std::string why = map.Unplayable(); !why.empty()) return r.Fail("", why);
    out = std::move(map);
    return true;
}

// Checks run in template coordinates, with the bases first because they are cheap and give the
// more precise message. Only the area is brought to placed size, by the x and z scales; position
// and rotation play no part.
std::string StateMap::Unplayable() const {
    const engine::Outline shape(outline);
    std::vector<engine::Outline> scenery;
    for (const Block& block : blocks) scenery.emplace_back(block.outline);
    // Overlapping blocks count once, because a point is blocked as soon as one block contains it.
    auto blocked = [&](engine::Vector2 p) {
        for (const engine::Outline& b : scenery)
            if (b.Contains(p)) return true;
        return false;
    };
    // The bases claim the cells they land on; one off the map or on scenery has no cell to
    // stand on, and its level could never end.
    const std::pair<const char*, engine::Vector2> bases[] = {{"pointBase1", pointBase1},
                                                             {"pointBase2", pointBase2}};
    for (const auto& [key, point] : bases) {
        if (!shape.Contains(point)) return std::string(key) + ": lies outside the outline";
        if (blocked(point)) return std::string(key) + ": lies on a scenery block";
    }
    // What the scenery leaves of the outline, measured on a fine lattice over its bounds,
    // must hold at least the two bases' cells; less leaves no map to play.
    constexpr int kSteps = 96;
    // The bounds are split into 96 by 96 rectangles, and each one counts wholly as open or not by
    // its centre. For bounds of 48 by 96, dx is 0.5 and dz is 1, so 2000 open samples make 1000
    // square units before scaling. The result is an estimate: gaps narrower than a step can be
    // missed.
    const engine::Vector2 lo = shape.min(), hi = shape.max();
    const float dx = (hi.x - lo.x) / kSteps, dz = (hi.y - lo.y) / kSteps;
    int open = 0;
    for (int i = 0; i < kSteps; ++i)
        for (int k = 0; k < kSteps; ++k) {
            const engine::Vector2 p{lo.x + (static_cast<float>(i) + 0.5f) * dx,
                                    lo.y + (static_cast<float>(k) + 0.5f) * dz};
            if (shape.Contains(p) && !blocked(p)) ++open;
        }
    // Area of a regular hexagon from its centre-to-corner radius: a radius of 1 gives about 2.6,
    // so two cells would need about 5.2.
    const float cellArea = 1.5f * std::sqrt(3.0f) * HexMetrics::outerRadius * HexMetrics::outerRadius;
    const float openArea = static_cast<float>(open) * dx * dz * stateScale.x * stateScale.z;
    // Written as a negated comparison so that a NaN area is refused as well.
    if (!(openArea >= 2 * cellArea))
        return "outline: the scenery leaves " + std::to_string(openArea) +
               " square units to play on, less than the two bases' cells";
    return {};
}

bool StateMap::Read(const std::filesystem::path& path, StateMap& out, std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    // The path becomes the prefix of every parse error. The temporary string lives until Parse
    // returns, which is long enough for the view the Reader keeps.
    return Parse(content.json, path.string(), out, error);
}

Vector2 StateMap::Centre() const {
    // front() on an empty vector is undefined, so this guard has to come first.
    if (outline.empty()) return {};
    Vector2 lo = outline.front(), hi = outline.front();
    for (Vector2 p : outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // This is not the average of the corners: (0, 0), (10, 0) and (0, 4) give (5, 2), however the
    // points are spread.
    return (lo + hi) * 0.5f;
}

// Works on a copy. With no rotation and a scale of 2, moving the origin to (3, 0) turns an outline
// point (5, 1) into (2, 1) and adds 6 to the position's x; the point stood at 10 and still does,
// as 2 * 2 + 6.
StateMap StateMap::MovedTo(Vector2 origin) const {
    StateMap moved = *this;
    // Outline, blocks and bases must all shift by the same amount, or a base could end up outside
    // the shape or on scenery. The heights stay, since the origin moves in x and z only.
    auto shift = [origin](std::vector<Vector2>& points) {
        for (Vector2& p : points) p -= origin;
    };
    shift(moved.outline);
    for (Block& b : moved.blocks) shift(b.outline);
    moved.pointBase1 -= origin;
    moved.pointBase2 -= origin;
    // The outline is scaled and turned about the template's origin, so the origin itself
    // moves by the scaled, turned offset.
    moved.statePosition += engine::Quaternion::Euler(eulerRotation) *
                           Vector3{origin.x * stateScale.x, 0, origin.y * stateScale.z};
    return moved;
}

}  // namespace game
