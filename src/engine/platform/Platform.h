#pragma once

namespace engine {

class Clock;
class KeyValueStore;
class Vibrator;

// The device services a build provides. app/ fills it with the desktop, web or headless
// implementations; the scene hands each service to the parts of the game that use it.
// Pointers are non-owning and stay valid for the whole run.
struct Platform {
    KeyValueStore* store = nullptr;
    Vibrator* vibrator = nullptr;
    Clock* clock = nullptr;
};

}  // namespace engine
