#pragma once

#include "engine/InplaceFunction.h"

namespace engine {

// Every tween hook (OnStart, OnComplete, ...) and sequence callback. Stored inline so that
// giving a pooled tween its callbacks allocates nothing; a lambda may capture up to 48 bytes.
using TweenCallback = InplaceFunction<void()>;

}  // namespace engine
