/*
 * Files each active component under its drawn kind, so that drawing can read ready lists. Engine
 * adds a component before its OnEnable, removes it before its OnDisable, and calls Reorder when an
 * active node changes its place.
 */
#include "platform/DrawLists.h"

#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/MapMarker.h"
#include "platform/SceneNode.h"
#include "platform/Shape.h"

const SceneNode& DrawLists::NodeOfComponent::operator()(const Component* c) const { return c->node(); }

// The casts are unchecked, so kind must be the component's real one, and Remove needs the kind
// that Add was given. None falls to the default and is ignored.
void DrawLists::Add(Component& c, detail::DrawnKind kind) {
    switch (kind) {
        case detail::DrawnKind::Shape: shapes_.Insert(static_cast<Shape*>(&c)); break;
        case detail::DrawnKind::Camera: cameras_.Insert(static_cast<Camera*>(&c)); break;
        case detail::DrawnKind::MapMarker: mapMarkers_.Insert(static_cast<MapMarker*>(&c)); break;
        case detail::DrawnKind::Effects: effects_.Insert(static_cast<Effects*>(&c)); break;
        default: break;
    }
}

void DrawLists::Remove(Component& c, detail::DrawnKind kind) {
    switch (kind) {
        case detail::DrawnKind::Shape: shapes_.Erase(static_cast<Shape*>(&c)); break;
        case detail::DrawnKind::Camera: cameras_.Erase(static_cast<Camera*>(&c)); break;
        case detail::DrawnKind::MapMarker: mapMarkers_.Erase(static_cast<MapMarker*>(&c)); break;
        case detail::DrawnKind::Effects: effects_.Erase(static_cast<Effects*>(&c)); break;
        default: break;
    }
}

void DrawLists::Reorder(const SceneNode& moved) {
    shapes_.Reorder(moved);
    cameras_.Reorder(moved);
    mapMarkers_.Reorder(moved);
    effects_.Reorder(moved);
}
