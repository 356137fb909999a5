#include "world/DestinationGuide.h"

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/MapMarker.h"
#include "platform/DrawLists.h"
#include "platform/ui/Text.h"
#include "world/FigureModel.h"

namespace {

constexpr float kStepMetres = 10;  // finer steps flicker while the taxi drives

// The player's vehicle that drives now: the active one, which shows on the map.
const SceneNode* Taxi(const std::vector<MapMarker*>& markers) {
    for (const MapMarker* m : markers) {
        if (m->kind == MapMarker::Kind::Player) return &m->node();
    }
    return nullptr;
}

// A figure waiting for the passenger or the pizza on board, with its drop-off zone still out. A
// licence test's goal has no figure: it stands in plain sight at the end of its cones.
const SceneNode* OpenDropOff(const MapMarker& marker) {
    if (marker.kind != MapMarker::Kind::DropOff) return nullptr;
    const SceneNode* zone = FindPart(marker.node(), FigurePart::Zone);
    return zone && zone->activeInHierarchy() && zone->CompareTag("ReachPoint") ? zone : nullptr;
}

}  // namespace

std::string DestinationGuide::Describe(const std::string& name, float metres) {
    long rounded = std::lround(metres / kStepMetres) * static_cast<long>(kStepMetres);
    return name + " \u00b7 " + std::to_string(rounded) + " m";
}

bool DestinationGuide::Covered() const {
    if (controls && !controls->activeInHierarchy()) return true;
    for (const SceneNode* screen : hideWhile) {
        if (screen && screen->activeInHierarchy()) return true;
    }
    return false;
}

// The markers the map draws are the engine's own list: finding the destination walks no tree.
void DestinationGuide::Update() {
    const std::vector<MapMarker*>& markers = engine().drawLists().mapMarkers();
    const SceneNode* taxi = Taxi(markers);
    const MapMarker* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    if (taxi && !Covered()) {
        for (const MapMarker* marker : markers) {
            const SceneNode* zone = OpenDropOff(*marker);
            if (!zone) continue;
            Vec3 a = zone->position(), b = taxi->position();
            float d = std::hypot(a.x - b.x, a.z - b.z);  // along the ground
            if (d < bestDistance) {
                bestDistance = d;
                best = marker;
            }
        }
    }
    if (best && label) label->text = Describe(best->label, bestDistance);
    SetActiveIfPresent(display, best != nullptr);
}
