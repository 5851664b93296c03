/*
 * Scales five consecutive draws by 0.999; their order decides which field gets which number for a
 * given seed.
 */
#include "hexmap/HexHash.h"

#include "engine/Random.h"

namespace game {

HexHash HexHash::Create(engine::Random& random) {
    HexHash hash;
    hash.a = random.Value01() * 0.999f;
    hash.b = random.Value01() * 0.999f;
    hash.c = random.Value01() * 0.999f;
    hash.d = random.Value01() * 0.999f;
    hash.e = random.Value01() * 0.999f;
    return hash;
}

}  // namespace game
