#pragma once

namespace engine {
class Random;
}

namespace game {

// Five random values for one spot of the map; never reaching 1 keeps thresholds strict.
struct HexHash {
    float a = 0, b = 0, c = 0, d = 0, e = 0;

    static HexHash Create(engine::Random& random);
};

}  // namespace game
