#pragma once

#include <vector>

#include "platform/detail/DrawnKind.h"
#include "platform/detail/HierarchyOrder.h"

class Camera;
class Component;
class Effects;
class Engine;
class MapMarker;
class SceneNode;
class Shape;

// What the frontend draws of the world, kept up to date as components are enabled and disabled,
// so that a drawn frame reads these lists instead of walking the scenes. Each list holds the
// active components of its kind in hierarchy order (the active scene, then the persistent one;
// depth first), the order in which a walk of the tree would meet them.
class DrawLists {
public:
    // Every active Shape, to be drawn through the cameras.
    const std::vector<Shape*>& shapes() const { return shapes_.items(); }
    // Every active Camera; Camera::main picks from it.
    const std::vector<Camera*>& cameras() const { return cameras_.items(); }
    // Every active MapMarker, for the city map and the arrow toward the nearest target.
    const std::vector<MapMarker*>& mapMarkers() const { return mapMarkers_.items(); }
    // Every active Effects: the tyre marks, smoke and sparks drawn over the world.
    const std::vector<Effects*>& effects() const { return effects_.items(); }

private:
    friend class Engine;

    struct NodeOfComponent {
        const SceneNode& operator()(const Component* c) const;
    };

    void Add(Component& c, detail::DrawnKind kind);
    void Remove(Component& c, detail::DrawnKind kind);
    void Reorder(const SceneNode& moved);

    detail::HierarchyList<Shape*, NodeOfComponent> shapes_;
    detail::HierarchyList<Camera*, NodeOfComponent> cameras_;
    detail::HierarchyList<MapMarker*, NodeOfComponent> mapMarkers_;
    detail::HierarchyList<Effects*, NodeOfComponent> effects_;
};
