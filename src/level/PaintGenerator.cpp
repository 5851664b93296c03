/*
 * Shows the paint reserve and the progress of a unit reload on two overlaid bars with a caption.
 * One channel redraws the reserve from the dependency container, the other starts a tween that
 * fills the reload bar and empties it at the end. Both channels are heard only while the component
 * is enabled. Build creates the widgets and hands them to the component.
 */
#include "level/PaintGenerator.h"

#include <algorithm>
#include <charconv>

#include "core/DependencyContainer.h"
#include "core/ScreenLayout.h"
#include "engine/CharConvCompat.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UIBuilder.h"

namespace game {

void PaintGenerator::OnEnable() {
    StartReloadUnitAction.Subscribe(this, &PaintGenerator::StartReloadUnit);
    UpdatePaintValueAction.Subscribe(this, &PaintGenerator::UpdatePaintValue);
    // Build assigns the bars after adding the component, so an enable during that call finds none
    // and nothing is drawn.
    if (paintSlider) paintSlider->SetValue(0);
    UpdatePaintValue();
}

void PaintGenerator::OnDisable() {
    StartReloadUnitAction.Unsubscribe(this, &PaintGenerator::StartReloadUnit);
    UpdatePaintValueAction.Unsubscribe(this, &PaintGenerator::UpdatePaintValue);
}

void PaintGenerator::UpdatePaintValue() {
    if (!paintSlider) return;
    // A drop may leave the reserve in debt; the display counts what is there to spend.
    const int reserve = dependencyContainerSO ? std::max(0, dependencyContainerSO->PaintAvialable()) : 0;
    if (paintSliderText)
        paintSliderText->SetText(
            Format(formatTextPaintSlider, std::to_string(reserve), ShortestFloat(paintSlider->maxValue())));
    if (paintSliderSecond) paintSliderSecond->SetValue(static_cast<float>(reserve));
}

void PaintGenerator::StartReloadUnit(float duration) {
    if (!paintSlider) return;
    // The lambdas hold the bar itself, so they read no member of this component when they run
    // later.
    engine::Slider* slider = paintSlider;
    slider->SetValue(0);
    // An earlier reload still running keeps going; being created later, this one wins.
    world()
        .tweens()
        .To([slider] { return slider->value(); }, [slider](float v) { slider->SetValue(v); },
            slider->maxValue(), duration)
        .SetEase(engine::Ease::Flash)
        .SetTarget(this)
        .OnComplete([slider] { slider->SetValue(0); });
}

PaintGenerator* PaintGenerator::Build(UIBuilder& ui, engine::Transform* parent) {
    // A bar on the top edge of the merge board's tray: it crosses neither the map nor a
    // figure.
    engine::GameObject* display =
        ui.Element("PaintDisplay", parent, {0.5f, ScreenLayout::kPaintBarCentre}, {0, 0}, {760, 90});
    auto* paint = display->AddComponent<PaintGenerator>();
    paint->backgroundSliderImage = ui.Image(display, {0, 0, 0, 0.5f}, "pill", false);
    paint->paintSliderSecond = ui.Slider("SecondBar", &display->transform(), {0.5f, 0.5f}, {0, 0}, {720, 56},
                                         {0, 0, 0, 0}, paint->colorRemove);
    paint->paintSlider = ui.Slider("ReloadBar", &display->transform(), {0.5f, 0.5f}, {0, 0}, {720, 56},
                                   {1, 1, 1, 0.15f}, paint->colorAdd);
    // The caption prints the reload bar's maximum beside the reserve, so both maxima must stay
    // equal for bar and caption to agree.
    for (engine::Slider* s : {paint->paintSlider, paint->paintSliderSecond}) s->SetMaxValue(20);
    paint->paintSliderText = ui.Label(display, "", 48);
    return paint;
}

std::string PaintGenerator::Format(const std::string& format, const std::string& first,
                                   const std::string& second) {
    std::string out;
    out.reserve(format.size() + first.size() + second.size());
    for (size_t i = 0; i < format.size(); ++i) {
        // Near the end a shorter tail simply compares unequal. Adding 2 plus the loop's own step
        // skips the whole marker: "{0}/{1}" with 7 and 20 gives 7/20, and inserted text is not
        // scanned again.
        if (format.compare(i, 3, "{0}") == 0) {
            out += first;
            i += 2;
        } else if (format.compare(i, 3, "{1}") == 0) {
            out += second;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string PaintGenerator::ShortestFloat(float value) {
    char buffer[32];
    auto [end, ec] = engine::ToChars(buffer, buffer + sizeof(buffer), value);
    // The string is built from the returned end, so the buffer needs no terminator; a failed
    // conversion gives "0".
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace game
