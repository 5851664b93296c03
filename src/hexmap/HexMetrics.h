#pragma once

#include <array>
#include <vector>

#include "engine/Math.h"
#include "hexmap/HexDirection.h"
#include "hexmap/HexEdgeType.h"
#include "hexmap/HexHash.h"

namespace engine {
class Random;
}

namespace game {

// The fixed geometry of the map's hexagons. Only the radii, the elevation step and the
// chunk size drive the game; the rest serves the mesh builder.
class HexMetrics {
public:
    static constexpr float outerToInner = 0.8660254f;
    static constexpr float innerToOuter = 1.0f / outerToInner;
    static constexpr float outerRadius = 1.75f;
    static constexpr float innerRadius = outerRadius * outerToInner;
    static constexpr float solidFactor = 0.8f;
    static constexpr float blendFactor = 1.0f - solidFactor;
    static constexpr float waterFactor = 0.6f;
    static constexpr float waterBlendFactor = 1.0f - waterFactor;
    static constexpr float elevationStep = 3.0f;
    static constexpr int terracesPerSlope = 2;
    static constexpr int terraceSteps = terracesPerSlope * 2 + 1;
    static constexpr float horizontalTerraceStepSize = 1.0f / terraceSteps;
    static constexpr float verticalTerraceStepSize = 1.0f / (terracesPerSlope + 1);
    static constexpr float cellPerturbStrength = 4.0f;
    static constexpr float elevationPerturbStrength = 1.5f;
    static constexpr float streamBedElevationOffset = -1.75f;
    static constexpr float waterElevationOffset = -0.5f;
    static constexpr float wallHeight = 4.0f;
    static constexpr float wallYOffset = -1.0f;
    static constexpr float wallThickness = 0.75f;
    static constexpr float wallElevationOffset = verticalTerraceStepSize;
    static constexpr float wallTowerThreshold = 0.5f;
    static constexpr float bridgeDesignLength = 7.0f;
    static constexpr float noiseScale = 0.003f;
    static constexpr int chunkSizeX = 5;
    static constexpr int chunkSizeZ = 5;
    static constexpr int hashGridSize = 256;
    static constexpr float hashGridScale = 0.25f;

    // Corners clockwise from the top; the first is repeated so corner d + 1 always exists.
    static constexpr std::array<engine::Vector3, 7> corners = {{
        {0.0f, 0.0f, outerRadius},
        {innerRadius, 0.0f, 0.5f * outerRadius},
        {innerRadius, 0.0f, -0.5f * outerRadius},
        {0.0f, 0.0f, -outerRadius},
        {-innerRadius, 0.0f, -0.5f * outerRadius},
        {-innerRadius, 0.0f, 0.5f * outerRadius},
        {0.0f, 0.0f, outerRadius},
    }};

    static constexpr std::array<std::array<float, 3>, 3> featureThresholds = {{
        {0.0f, 0.0f, 0.4f},
        {0.0f, 0.4f, 0.6f},
        {0.4f, 0.6f, 0.8f},
    }};

    static engine::Vector3 GetFirstCorner(HexDirection direction);
    static engine::Vector3 GetSecondCorner(HexDirection direction);
    static engine::Vector3 GetFirstSolidCorner(HexDirection direction);
    static engine::Vector3 GetSecondSolidCorner(HexDirection direction);
    static engine::Vector3 GetSolidEdgeMiddle(HexDirection direction);
    static engine::Vector3 GetFirstWaterCorner(HexDirection direction);
    static engine::Vector3 GetSecondWaterCorner(HexDirection direction);
    static engine::Vector3 GetBridge(HexDirection direction);
    static engine::Vector3 GetWaterBridge(HexDirection direction);

    static engine::Vector3 TerraceLerp(engine::Vector3 a, engine::Vector3 b, int step);
    static engine::Color TerraceLerp(engine::Color a, engine::Color b, int step);
    static engine::Vector3 WallLerp(engine::Vector3 near, engine::Vector3 far);
    static engine::Vector3 WallThicknessOffset(engine::Vector3 near, engine::Vector3 far);

    static HexEdgeType GetEdgeType(int elevation1, int elevation2);
    // Levels outside the table give all-zero thresholds.
    static std::array<float, 3> GetFeatureThresholds(int level);

    // Draws the table from `random` re-seeded with `seed`, then puts `random` back exactly
    // where it was, so building a mesh never shifts the gameplay's random sequence.
    static void InitializeHashGrid(int seed, engine::Random& random);
    // A default hash until the table is initialised.
    static HexHash SampleHashGrid(engine::Vector3 position);
    static const std::vector<HexHash>& hashGrid() { return hashGrid_; }

    static engine::Vector3 Perturb(engine::Vector3 position);

private:
    static inline std::vector<HexHash> hashGrid_;
};

}  // namespace game
