#pragma once

#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

// The colour and texture-offset properties the game sets on renderers. Each renderer owns
// its material instances, so changing one cell's colour never touches another's.
class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::white()) : name_(std::move(name)), color_(color) {}

    const std::string& name() const { return name_; }

    // "_Color" is the main colour; "_EmisColor" the glow; "_TintColor" the particle tint.
    Color GetColor(std::string_view property = "_Color") const;
    void SetColor(std::string_view property, Color c);
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // Offset of "_MainTex", used to scroll the dotted borders. A material may follow a
    // value it shares with others (its x and y), so one scroll moves every segment without
    // anyone visiting them; setting an offset of its own ends the sharing.
    Vector2 mainTextureOffset() const {
        return sharedOffset_ ? Vector2{sharedOffset_->x, sharedOffset_->y} : mainTextureOffset_;
    }
    void SetMainTextureOffset(Vector2 o) {
        mainTextureOffset_ = o;
        sharedOffset_ = nullptr;
    }
    // The source must outlive the material (a data asset that lives for the whole run).
    void ShareMainTextureOffset(const Vector3* source) { sharedOffset_ = source; }

private:
    std::string name_;
    Color color_ = Color::white();
    Color emisColor_ = Color::black();
    Color tintColor_ = Color::white();
    Vector2 mainTextureOffset_{};
    const Vector3* sharedOffset_ = nullptr;
};

}  // namespace engine
