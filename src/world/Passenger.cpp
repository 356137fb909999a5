/*
 * Hiding the waiting figure builds its destination at a random place; SendTo can then move that
 * figure and relabel its marker. The weak reference they share makes SendTo do nothing before
 * boarding or after the figure is destroyed.
 */
#include "world/Passenger.h"

#include "platform/Engine.h"
#include "platform/MapMarker.h"

void Passenger::OnDisable() {
    // Hidden in play means boarded; hidden because the scene goes means nothing.
    if (boarded_ || node().destroying() || !destination || destinations.empty()) return;
    // Stays set, so hiding the passenger again builds no second destination.
    boarded_ = true;
    const Place& place = destinations[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(destinations.size())))];
    SceneNode& figure = engine().Instantiate(destination, place.site->position(), place.site->rotation());
    if (auto* marker = figure.GetComponent<MapMarker>()) marker->label = place.name;
    figure_ = &figure;
}

void Passenger::SendTo(const std::string& placeName) {
    SceneNode* figure = figure_.get();
    if (!figure) return;
    for (const Place& place : destinations) {
        if (place.name != placeName) continue;
        figure->SetPositionAndRotation(place.site->position(), place.site->rotation());
        if (auto* marker = figure->GetComponent<MapMarker>()) marker->label = place.name;
        return;
    }
}
