#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/Math.h"
#include "engine/json/JsonRecord.h"

namespace game {

// One state's shape as the designers' file content/states/XX.json describes it: the
// outline the map is cut by, the two base points and the scenery blocks, all in the
// template's x-z plane (Vector2::y is z), plus where the generator puts the template.
//
//   {"stateType": "WA", "name": "Washington", "outline": [[x, z], ...], "yMin": 0, "yMax": 3,
//    "pointBase1": [x, z], "pointBase2": [x, z],
//    "blocks": [{"enviromentType": "Water", "name": "Puget Sound", "outline": [[x, z], ...]}],
//    "settings": {"statePosition": [x, y, z], "stateScale": [x, y, z], "eulerRotation": [x, y, z]}}
//
// Enumerations may be given by name or by number; a 3-vector as [x, y, z] or {"x":..}, a
// base point as [x, z] or [x, y, z] (y is ignored: bases always drop from above). A "fit"
// object, the tool's note of how it placed the outline, is allowed and not read.
struct StateMap {
    struct Block {
        EnviromentType enviromentType = EnviromentType::Land;
        std::string name;
        std::vector<engine::Vector2> outline;
    };

    StateType stateType = StateType::AZ;
    std::string name;
    std::vector<engine::Vector2> outline;
    float yMin = 0;
    float yMax = 3;
    engine::Vector2 pointBase1;
    engine::Vector2 pointBase2;
    std::vector<Block> blocks;
    engine::Vector3 statePosition = engine::Vector3::zero();
    engine::Vector3 stateScale = engine::Vector3::one();
    engine::Vector3 eulerRotation = engine::Vector3::zero();

    // Checks the whole file; on failure `error` is "<name>: <what is wrong>" and `out` is
    // left as it was.
    static bool Parse(const engine::ordered_json& json, std::string_view name, StateMap& out,
                      std::string& error);
    static bool Read(const std::filesystem::path& path, StateMap& out, std::string& error);

    // Empty when the state leaves a map to play: both base points inside the outline and
    // off the scenery, and room for more than the bases' own cells; otherwise what is wrong.
    std::string Unplayable() const;

    // The middle of the outline's bounding box.
    engine::Vector2 Centre() const;
    // The same shape with its origin moved to `origin`; the settings' position moves the
    // other way, so the shape stands where it stood.
    StateMap MovedTo(engine::Vector2 origin) const;
};

}  // namespace game
