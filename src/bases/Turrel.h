#pragma once

#include "engine/World.h"

namespace game {

// The turret's catalogue record, held by the unit catalogue. The two templates are set by
// the scene (they build TurrelPedestal and TurrelController objects); the numbers come
// from the designers' file.
struct Turrel {
    engine::Template turrelPedestalPrefab;
    engine::Template turrelPrefab;
    int price = 10;
    int turrelHealth = 500;
    int amountPaintShot = 5;

    const engine::Template& TurrelPedestal() const { return turrelPedestalPrefab; }
    const engine::Template& TurrelPrefab() const { return turrelPrefab; }
    int Price() const { return price; }
    int TurrelHealth() const { return turrelHealth; }
    int AmountPaintShot() const { return amountPaintShot; }

    template <class V>
    void Fields(V& v) {
        v("price", price);
        v("turrelHealth", turrelHealth);
        v("amountPaintShot", amountPaintShot);
    }
};

}  // namespace game
