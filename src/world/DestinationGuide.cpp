#include "world/DestinationGuide.h"

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/MapMarker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kStepMetres = 10;  // finer steps flicker while the taxi drives

// The player's vehicle that drives now: the active one with a body.
SceneNode* Taxi(Engine& engine) {
    for (SceneNode* node : engine.FindAllWithTag("Player")) {
        if (node->GetComponent<Rigidbody>()) return node;
    }
    return nullptr;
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

void DestinationGuide::Update() {
    SceneNode* taxi = Taxi(engine());
    SceneNode* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    if (taxi && !Covered()) {
        for (SceneNode* zone : engine().FindAllWithTag("ReachPoint")) {
            if (!zone->GetComponent<Collider>() || !zone->parent()) continue;
            // A figure's zone, named on the map. A licence test's goal has no figure: it stands in
            // plain sight at the end of its cones and gets no line.
            if (!zone->parent()->GetComponent<MapMarker>()) continue;
            Vec3 a = zone->position(), b = taxi->position();
            float d = std::hypot(a.x - b.x, a.z - b.z);  // along the ground
            if (d < bestDistance) {
                bestDistance = d;
                best = zone;
            }
        }
    }
    if (best && label) label->text = Describe(best->parent()->GetComponent<MapMarker>()->label, bestDistance);
    SetActiveIfPresent(display, best != nullptr);
}
