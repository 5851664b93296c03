#pragma once

#include <array>

#include "engine/Component.h"
#include "hexmap/HexMetrics.h"

namespace engine {
class GameObject;
}

namespace game {

class HexCell;
class HexFeatureManager;
class HexMesh;

// One 5 x 5 block of the mesh builder's map: its six meshes, its scenery and its label
// canvas. Refresh asks for a rebuild at the end of the frame.
class HexGridChunk : public engine::Component {
public:
    // The label canvas is the first child object with this name; the engine's UI layer has
    // no canvas component the chunk could look for instead.
    static constexpr const char* kCanvasName = "Canvas";

    HexMesh* terrain = nullptr;
    HexMesh* rivers = nullptr;
    HexMesh* roads = nullptr;
    HexMesh* water = nullptr;
    HexMesh* waterShore = nullptr;
    HexMesh* estuaries = nullptr;
    HexFeatureManager* features = nullptr;

    static constexpr engine::Color color1{1, 0, 0, 1};
    static constexpr engine::Color color2{0, 1, 0, 1};
    static constexpr engine::Color color3{0, 0, 1, 1};

    void Awake() override;
    void LateUpdate() override;

    // Switches the chunk on; it switches itself off again once the frame's updates are done.
    void Refresh();
    void ShowUI(bool visible);

    const std::array<HexCell*, HexMetrics::chunkSizeX * HexMetrics::chunkSizeZ>& cells() const {
        return cells_;
    }
    engine::GameObject* gridCanvas() const { return gridCanvas_; }

private:
    std::array<HexCell*, HexMetrics::chunkSizeX * HexMetrics::chunkSizeZ> cells_{};
    engine::GameObject* gridCanvas_ = nullptr;
};

}  // namespace game
