#include "engine/storage/KeyValueStore.h"

namespace engine {

KeyValueStore::~KeyValueStore() = default;

}  // namespace engine
