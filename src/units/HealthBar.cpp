/*
 * Slides the bar's value through the world's tweens, tagged with the bar itself so that KillTweens
 * can find them.
 */
#include "units/HealthBar.h"

#include "engine/World.h"

namespace game {

void HealthBar::TweenValue(float to, float duration) {
    HealthBar* bar = this;
    world()
        .tweens()
        .To([bar] { return bar->value; }, [bar](float v) { bar->value = v; }, to, duration)
        .SetTarget(bar);
}

void HealthBar::KillTweens() {
    world().tweens().KillTarget(this);
}

}  // namespace game
