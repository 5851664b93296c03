#pragma once

#include "engine/Math.h"

namespace game {

// Where a perspective camera looking north and down at `pitch` degrees must stand so that
// a rectangle of the ground (x-z, at height `groundY`) fills the screen band between
// `bottom` and `top` (fractions of the screen height from its bottom) and stays within
// `side` of each edge. The rectangle is centred in the band; when it is too wide for the
// band's height the camera backs off until it fits.
struct LevelFraming {
    float pitch = 60;
    float fieldOfView = 60;  // vertical, degrees
    float aspect = 9.0f / 16.0f;
    float bottom = 0.31f, top = 0.82f, side = 0.03f;
    float groundY = 0;

    engine::Vector3 CameraFor(engine::Vector2 min, engine::Vector2 max) const;
    // The ground point seen at the middle of the band from `camera`.
    engine::Vector3 BandCentre(engine::Vector3 camera) const;

private:
    float Reach(float screenY) const;
    bool Fits(engine::Vector3 camera, engine::Vector2 min, engine::Vector2 max) const;
};

}  // namespace game
