#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A sprite tinted by the graphic's colour. Sprites are named; the renderer draws each name
// as a vector shape, and an empty name is a plain rectangle of the colour.
class Image : public Graphic {
public:
    std::string sprite;
};

}  // namespace engine
