/*
 * Sorts a component by testing its dynamic type against each drawn class in turn; DrawnKindCache
 * keeps one answer per class, so the result must depend on the type alone, not on the object's
 * state.
 */
#include "platform/detail/DrawnKind.h"

#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/MapMarker.h"
#include "platform/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/CityMap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace detail {

DrawnKind ClassifyDrawn(const Component& c) {
    // The first match wins, so a class that derives from another one listed here has to be tested
    // before its base.
    if (dynamic_cast<const Shape*>(&c)) return DrawnKind::Shape;
    if (dynamic_cast<const Camera*>(&c)) return DrawnKind::Camera;
    if (dynamic_cast<const MapMarker*>(&c)) return DrawnKind::MapMarker;
    if (dynamic_cast<const Canvas*>(&c)) return DrawnKind::Canvas;
    if (dynamic_cast<const Image*>(&c)) return DrawnKind::Image;
    if (dynamic_cast<const Text*>(&c)) return DrawnKind::Text;
    if (dynamic_cast<const Slider*>(&c)) return DrawnKind::Slider;
    if (dynamic_cast<const Button*>(&c)) return DrawnKind::Button;
    if (dynamic_cast<const CityMap*>(&c)) return DrawnKind::CityMap;
    if (dynamic_cast<const Effects*>(&c)) return DrawnKind::Effects;
    return DrawnKind::None;
}

}  // namespace detail
