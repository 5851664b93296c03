#pragma once

#include "engine/Math.h"

namespace game {

// Where a perspective camera looking north and down at `pitch` degrees must stand so that
// a rectangle of the ground (x-z, at height `groundY`) fills the screen band between
// `bottom` and `top` (fractions of the screen height from its bottom) and stays within
// `side` of each edge. The rectangle is centred in the band as seen; when it is too wide
// for the band's height the camera backs off until it fits, but never so far that the
// rectangle fills less than `minFill` of the band's height: a wide rectangle on a narrow
// screen is then seen in part, with `keep` (a ground point) in sight, and `also` if both fit.
struct LevelFraming {
    float pitch = 60;
    float fieldOfView = 60;  // vertical, degrees
    float aspect = 9.0f / 16.0f;
    float bottom = 0.31f, top = 0.82f, side = 0.03f;
    float groundY = 0;
    float minFill = 0;

    engine::Vector3 CameraFor(engine::Vector2 min, engine::Vector2 max) const;
    engine::Vector3 CameraFor(engine::Vector2 min, engine::Vector2 max, engine::Vector2 keep,
                              engine::Vector2 also) const;
    // The ground point seen at the middle of the band from `camera`.
    engine::Vector3 BandCentre(engine::Vector3 camera) const;

private:
    float Reach(float screenY) const;
    // Half the width of ground seen within the sides, at ground depth z.
    float HalfWidth(engine::Vector3 camera, float z) const;
    bool Fits(engine::Vector3 camera, engine::Vector2 min, engine::Vector2 max) const;
    // The camera that leaves `margin` of the screen free above and below the rectangle
    // inside the band.
    engine::Vector3 Place(engine::Vector2 min, engine::Vector2 max, float margin) const;
};

}  // namespace game
