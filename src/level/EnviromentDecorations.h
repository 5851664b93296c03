#pragma once

#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace game {

// The props that dress scenery cells, by id. Each template builds
//   "Decoration <id>"   the placed object
//     "Model"           MeshRenderer(<id>): the renderer draws the prop of that kind in
//                       the material colour; turning this child turns the prop
// The terrain file names props by these ids.
class EnviromentDecorations {
public:
    struct Prop {
        std::string_view id;
        engine::Color color;
        engine::Vector3 scale;
    };

    static const std::vector<Prop>& Props();
    static const Prop* Find(std::string_view id);
    // An empty template for an unknown id.
    static engine::Template Make(std::string_view id);
};

}  // namespace game
