/*
 * Reads the campaign map file into plain data and builds its objects from that data in a separate
 * step. Load gets the JSON and passes it to Parse, which checks it piece by piece and stops at the
 * first fault with a message naming the place. Build then makes one shape per region, gives the
 * playable ones a StateObject and an icon, and collects pointers to them in a Result. AssignTo
 * hands that Result to the map controller. CampaignState links the two halves: both use it to
 * match a region's id to a StateType.
 */
#include "progression/CampaignMapBuilder.h"

#include <cmath>
#include <set>

#include "core/ContentFile.h"
#include "core/Enums.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/PolygonMesh.h"
#include "engine/graphics/SpriteRenderer.h"
#include "progression/PlayerMapController.h"
#include "progression/StateObject.h"

namespace game {

namespace {
// The scale applies about the shape's anchor, so a point 40 units away from it is drawn at 39.
// Only x and z shrink; heights stay as set.
constexpr float kShapeInset = 0.975f;
}  // namespace
using engine::ordered_json;
using engine::Vector2;

namespace {

// The id must equal the state's ToString text exactly, case included. No match is a normal answer
// here, since the map also holds regions outside the campaign.
std::optional<StateType> CampaignState(const std::string& id) {
    for (int s = 0; s < kStateTypeCount; ++s)
        if (ToString(static_cast<StateType>(s)) == id) return static_cast<StateType>(s);
    return std::nullopt;
}

// `prefix` leads the key in the message: "<file>: " at the top, "<place>." below it.
bool OnlyKeys(const ordered_json& object, std::initializer_list<std::string_view> keys,
              const std::string& prefix, std::string& error) {
    // Only looks for keys that do not belong. Keys that are absent pass, and the readers test for
    // them one by one.
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view k : keys) known = known || key == k;
        if (!known) {
            error = prefix + key + ": is not a field of the campaign map";
            return false;
        }
    }
    return true;
}

// The same words the strict record reader uses for a key left out.
bool Missing(const std::string& at, std::string& error) {
    // Returns false so that a reader can report and leave in one statement.
    error = at + ": is missing (every field must be given)";
    return false;
}

// Takes exactly two numbers, so [1, 2, 3] is refused. `out` may already be written when the finite
// check fails, so callers must drop it on false.
bool ReadPoint(const ordered_json& p, Vector2& out) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
    out = {p[0].get<float>(), p[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool ReadBounds(const ordered_json& b, const std::string& where, CampaignMapBuilder::Map& out,
                std::string& error) {
    // Two faults end here. OnlyKeys writes its own message, while a value that is not an object
    // leaves `error` empty and gets the general one. This works only if `error` was empty on
    // entry, which Parse ensures.
    if (!b.is_object() || !OnlyKeys(b, {"minX", "minZ", "maxX", "maxZ"}, where + ".", error)) {
        if (error.empty()) error = where + ": expected an object";
        return false;
    }
    float v[4] = {0, 0, 0, 0};
    // Minimums come before maximums in the same axis order, so v[i] and v[i + 2] are the two ends
    // of one axis; the loop below relies on it.
    const char* keys[4] = {"minX", "minZ", "maxX", "maxZ"};
    for (int i = 0; i < 4; ++i) {
        if (!b.contains(keys[i])) return Missing(where + "." + keys[i], error);
        if (!b[keys[i]].is_number() || !std::isfinite(b[keys[i]].get<float>())) {
            error = where + "." + keys[i] + ": expected a number";
            return false;
        }
        v[i] = b[keys[i]].get<float>();
    }
    // The camera is held inside the bounds; an empty or inverted box leaves it nowhere to go.
    for (int i = 0; i < 2; ++i) {
        // Equal ends fail too: minX 10 with maxX 10 reports that maxX must be above minX.
        if (!(v[i] < v[i + 2])) {
            error = where + "." + keys[i + 2] + ": must be above " + keys[i];
            return false;
        }
    }
    out.boundsMin = {v[0], v[1]};
    out.boundsMax = {v[2], v[3]};
    return true;
}

bool ReadRegion(const ordered_json& entry, const std::string& where, CampaignMapBuilder::Region& out,
                std::string& error) {
    if (!entry.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    // Unknown keys are refused before any field is read, so a misspelt key is reported by its own
    // name rather than as a missing field.
    if (!OnlyKeys(entry, {"id", "name", "playable", "outline", "labelPoint"}, where + ".", error))
        return false;
    if (!entry.contains("id")) return Missing(where + ".id", error);
    if (!entry["id"].is_string() || entry["id"].get<std::string>().empty()) {
        error = where + ".id: expected a non-empty string";
        return false;
    }
    out.id = entry["id"].get<std::string>();
    if (!entry.contains("name")) return Missing(where + ".name", error);
    if (!entry["name"].is_string()) {
        error = where + ".name: expected a string";
        return false;
    }
    out.name = entry["name"].get<std::string>();
    if (!entry.contains("playable")) return Missing(where + ".playable", error);
    if (!entry["playable"].is_boolean()) {
        error = where + ".playable: expected true or false";
        return false;
    }
    out.playable = entry["playable"].get<bool>();
    if (!entry.contains("outline")) return Missing(where + ".outline", error);
    if (!entry["outline"].is_array()) {
        error = where + ".outline: expected an array of points [x, z]";
        return false;
    }
    // Points are appended, so `out` must arrive with an empty outline; Parse passes a new Region
    // for each entry.
    for (size_t i = 0; i < entry["outline"].size(); ++i) {
        Vector2 p;
        if (!ReadPoint(entry["outline"][i], p)) {
            error = where + ".outline[" + std::to_string(i) + "]: expected a point [x, z]";
            return false;
        }
        out.outline.push_back(p);
    }
    // The triangles serve only as a test and are thrown away; Build makes the mesh later from the
    // outline itself.
    if (engine::PolygonMesh::Triangulate(out.outline).empty()) {
        error = where + ".outline: encloses no area";
        return false;
    }
    // When the key is absent labelPoint stays empty, and AnchorOf then falls back to the centroid.
    if (entry.contains("labelPoint")) {
        Vector2 p;
        if (!ReadPoint(entry["labelPoint"], p)) {
            error = where + ".labelPoint: expected a point [x, z]";
            return false;
        }
        out.labelPoint = p;
    }
    return true;
}

}  // namespace

// A read failure passes on ContentFile's message unchanged. Otherwise the path becomes the file
// name that leads each of Parse's messages.
bool CampaignMapBuilder::Load(const std::filesystem::path& path, Map& out, std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    return Parse(content.json, path.string(), out, error);
}

bool CampaignMapBuilder::Parse(const ordered_json& json, std::string_view name, Map& out,
                               std::string& error) {
    const std::string file(name);
    // ReadBounds tells its faults apart by whether `error` is empty, so text left from an earlier
    // call must go first.
    error.clear();
    if (!json.is_object()) {
        error = file + ": expected an object at the top level, found " + json.type_name();
        return false;
    }
    if (!OnlyKeys(json, {"projection", "bounds", "states"}, file + ": ", error)) return false;
    // Filled locally and moved to `out` only after the last check, so a failed parse leaves the
    // caller's map as it was.
    Map map;
    // The projection line says where the outlines came from, so the next edit can redo them.
    if (!json.contains("projection")) return Missing(file + ": projection", error);
    // The text is required but not kept in the Map.
    if (!json["projection"].is_string()) {
        error = file + ": projection: expected a string";
        return false;
    }
    if (!json.contains("bounds")) return Missing(file + ": bounds", error);
    if (!ReadBounds(json["bounds"], file + ": bounds", map, error)) return false;
    if (!json.contains("states")) return Missing(file + ": states", error);
    if (!json["states"].is_array()) {
        error = file + ": states: expected an array";
        return false;
    }
    std::set<std::string> ids;
    std::vector<bool> found(kStateTypeCount, false);
    const ordered_json& list = json["states"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = file + ": states[" + std::to_string(i) + "]";
        Region region;
        if (!ReadRegion(list[i], where, region, error)) return false;
        // insert reports false in `second` when the id is already in the set, so the later of two
        // equal entries is the one named in the error.
        if (!ids.insert(region.id).second) {
            error = where + ".id: " + region.id + " is already on the map";
            return false;
        }
        const std::optional<StateType> state = CampaignState(region.id);
        // The flag must agree with the id in both directions: a campaign state marked false fails,
        // and so does any other region marked true.
        if (region.playable != state.has_value()) {
            error = where + ".playable: " + region.id +
                    (state ? " is a campaign state and must be playable" : " is not a campaign state");
            return false;
        }
        if (state) found[static_cast<size_t>(*state)] = true;
        map.states.push_back(std::move(region));
    }
    // Reports the first absent state in StateType order. With duplicates refused above, a map that
    // passes has exactly one region for each campaign state.
    for (int s = 0; s < kStateTypeCount; ++s) {
        if (!found[static_cast<size_t>(s)]) {
            error = file + ": states: no entry for " + std::string(ToString(static_cast<StateType>(s)));
            return false;
        }
    }
    out = std::move(map);
    return true;
}

Vector2 CampaignMapBuilder::AnchorOf(const Region& region) {
    return region.labelPoint ? *region.labelPoint : engine::PolygonMesh::Centroid(region.outline);
}

CampaignMapBuilder::Result CampaignMapBuilder::Build(engine::World& world, engine::Transform* mapContainer,
                                                     const Map& map, const Settings& settings) {
    Result result;
    result.cameraOffset = settings.cameraOffset;
    for (const Region& region : map.states) {
        const std::optional<StateType> state = CampaignState(region.id);
        // Build accepts any Map, including one that did not come from Parse, so the id is looked
        // up again. The test on `state` also protects the dereference further down.
        const bool playable = region.playable && state;
        engine::GameObject* shape = world.CreateObject("Map " + region.id, mapContainer);
        // The shape's object stands on its anchor, so its position is where the camera and
        // the icon aim; the plate's points are measured from there.
        const Vector2 anchor = AnchorOf(region);
        shape->transform().SetLocalPosition({anchor.x, 0, anchor.y});
        // A little smaller than its outline, so the sea shows between neighbours of one colour.
        shape->transform().SetLocalScale({kShapeInset, 1, kShapeInset});
        auto* renderer = shape->AddComponent<engine::MeshRenderer>("campaign_state");
        renderer->SetMesh(engine::PolygonMesh::Build(
            region.outline, playable ? settings.playableHeight : settings.closedHeight, settings.wallDepth,
            anchor));
        // Closed regions hand over only their renderer and get neither a StateObject nor an icon.
        if (!playable) {
            result.closedStates.push_back(renderer);
            continue;
        }
        auto* stateObject = shape->AddComponent<StateObject>();
        stateObject->stateType = *state;
        engine::GameObject* icon = world.CreateObject("Map Icon " + region.id, &shape->transform());
        // The height is measured from the shape's base, so the plate's own height is added: the
        // defaults give 0.25 + 1.5 = 1.75. With x and z at zero the icon stays on the anchor
        // whatever the inset.
        icon->transform().SetLocalPosition({0, settings.playableHeight + settings.iconHeight, 0});
        auto* sprite = icon->AddComponent<engine::SpriteRenderer>();
        sprite->size = settings.iconSize;
        stateObject->imageState = sprite;
        result.availableStates.push_back(stateObject);
    }
    // Made once, as a sibling of the shapes, so it exists even when the map has no regions.
    engine::GameObject* view = world.CreateObject("CampaignViewPoint", mapContainer);
    view->transform().SetLocalPosition(settings.viewPoint);
    view->transform().SetLocalEulerAngles(settings.viewEuler);
    result.cameraViewPoint = &view->transform();
    return result;
}

CampaignMapBuilder::Result CampaignMapBuilder::Build(engine::World& world, engine::Transform* mapContainer,
                                                     const Map& map) {
    return Build(world, mapContainer, map, Settings{});
}

void CampaignMapBuilder::Result::AssignTo(PlayerMapController& controller,
                                          engine::Transform* mapContainer) const {
    // The pointers refer to objects that belong to the world, so the controller can use them only
    // while those objects exist.
    controller.availableStates = availableStates;
    controller.closedStates = closedStates;
    controller.cameraViewPoint = cameraViewPoint;
    controller.cameraOffset = cameraOffset;
    controller.mapContainer = mapContainer;
}

}  // namespace game
