#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/json/JsonRecord.h"

namespace engine {
class MeshRenderer;
class Transform;
class World;
}  // namespace engine

namespace game {

class PlayerMapController;
class StateObject;

// The campaign map's scenery, read from content/campaign_map.json: every state of the
// country as a shape, the fifteen playable ones with an icon, and the point the map camera
// looks down from.
class CampaignMapBuilder {
public:
    // One state of the map file; points are (x, z) in map units.
    struct Region {
        std::string id;
        std::string name;
        bool playable = false;
        std::vector<engine::Vector2> outline;
        std::optional<engine::Vector2> labelPoint;
    };
    struct Map {
        std::vector<Region> states;
        engine::Vector2 boundsMin, boundsMax;
    };

    struct Settings {
        // Height of the plates; the playable ones stand a little prouder than the rest.
        float closedHeight = 0.0f;
        float playableHeight = 0.25f;
        float wallDepth = 0.6f;
        // Icons float this high over a shape's label point, this tall.
        float iconHeight = 1.5f;
        float iconSize = 4.5f;
        // The viewpoint, in the container's space: high over the map, looking straight down
        // with north at the top of the screen.
        engine::Vector3 viewPoint{0, 60, 0};
        engine::Vector3 viewEuler{90, 0, 0};
        // From the current state to the camera. The map camera shows 60 units top to bottom;
        // standing 5 units south puts the state above the middle of the screen, over the
        // main panel's play area and clear of its faction bars.
        engine::Vector3 cameraOffset{0, 0, -5};
    };

    // What the map controller needs from the scenery.
    struct Result {
        std::vector<StateObject*> availableStates;
        std::vector<engine::MeshRenderer*> closedStates;
        engine::Transform* cameraViewPoint = nullptr;
        engine::Vector3 cameraOffset;

        // Hands the lists, the viewpoint and the offset to the controller.
        void AssignTo(PlayerMapController& controller, engine::Transform* mapContainer) const;
    };

    // Strict: unknown or missing keys (only a state's labelPoint may be left out: its shape's
    // centroid stands in), wrong types, bounds that enclose nothing, outlines that enclose
    // nothing, a playable state that is not one of the campaign's or a campaign state missing
    // fail with "<file>: <what>".
    static bool Load(const std::filesystem::path& path, Map& out, std::string& error);
    static bool Parse(const engine::ordered_json& json, std::string_view name, Map& out, std::string& error);

    // One child of `mapContainer` per state, in file order, plus the viewpoint.
    static Result Build(engine::World& world, engine::Transform* mapContainer, const Map& map,
                        const Settings& settings);
    static Result Build(engine::World& world, engine::Transform* mapContainer, const Map& map);
    // Where a state's icon and the camera stand: its label point, else the middle of its area.
    static engine::Vector2 AnchorOf(const Region& region);
};

}  // namespace game
