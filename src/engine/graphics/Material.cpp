/*
 * Picks one of three colours by property name; a name that is neither the glow nor the tint reads
 * and writes the main colour.
 */
#include "engine/graphics/Material.h"

namespace engine {

Color Material::GetColor(std::string_view property) const {
    if (property == "_EmisColor") return emisColor_;
    if (property == "_TintColor") return tintColor_;
    return color_;
}

void Material::SetColor(std::string_view property, Color c) {
    if (property == "_EmisColor")
        emisColor_ = c;
    else if (property == "_TintColor")
        tintColor_ = c;
    else
        color_ = c;
}

}  // namespace engine
