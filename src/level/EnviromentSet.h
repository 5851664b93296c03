#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace game {

// How one kind of terrain dresses its cells: their tint and the props that may stand on
// them. The props are named by decoration ids in the file (see EnviromentDecorations);
// the storage resolves them into templates when it loads.
struct EnviromentSet {
    game::EnviromentType enviromentType = game::EnviromentType::Land;
    engine::Color cellsColor = engine::Color::white();
    bool randomRotateChild = false;
    std::vector<std::string> enviromentObjects;

    // One template per id of enviromentObjects, in the same order.
    std::vector<engine::Template> enviromentTemplates;

    game::EnviromentType EnviromentType() const { return enviromentType; }
    engine::Color CellsColor() const { return cellsColor; }
    bool RandomRotateChild() const { return randomRotateChild; }
    const std::vector<engine::Template>& EnviromentObjects() const { return enviromentTemplates; }

    template <class V>
    void Fields(V& v) {
        v("enviromentType", enviromentType);
        v("cellsColor", cellsColor);
        v("randomRotateChild", randomRotateChild);
        v("enviromentObjects", enviromentObjects);
    }
};

}  // namespace game
