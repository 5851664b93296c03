#pragma once

#include "core/Enums.h"
#include "effects/ParticleController.h"
#include "engine/Math.h"
#include "ui/GamePanelController.h"

namespace game {

// Channels of the particle pool and the HUD that the level and the board raise or hear but
// whose owners are built later. Until an owner declares its channel these do nothing, and
// the level plays the same; once it does, they reach it with no change here.
struct PendingChannels {
    // `onlyIfHeard`: skip the raise when nobody listens, for callers that ask first.
    template <class Particles = ParticleController>
    static void PlayParticle(engine::Vector3 position, ParticleType type, bool onlyIfHeard = false) {
        if constexpr (requires { Particles::PlayParticleAction.Raise(position, type); }) {
            if (!onlyIfHeard || Particles::PlayParticleAction.count() > 0)
                Particles::PlayParticleAction.Raise(position, type);
        }
    }

    // The HUD's drag area pans the camera point.
    template <class Listener, class Hud = GamePanelController>
    static void SubscribePan(Listener* listener, void (Listener::*handler)(engine::Vector2)) {
        if constexpr (requires { Hud::OnMovePanelAction.Subscribe(listener, handler); })
            Hud::OnMovePanelAction.Subscribe(listener, handler);
    }
    template <class Listener, class Hud = GamePanelController>
    static void UnsubscribePan(Listener* listener, void (Listener::*handler)(engine::Vector2)) {
        if constexpr (requires { Hud::OnMovePanelAction.Unsubscribe(listener, handler); })
            Hud::OnMovePanelAction.Unsubscribe(listener, handler);
    }
};

}  // namespace game
