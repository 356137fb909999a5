#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/WeakRef.h"

// A waiting passenger's wish: once on board (the figure is hidden when boarding ends), a
// destination appears at one of the city's drop-off places, with its map marker; the drop-off
// removes it again.
class Passenger : public Component {
public:
    struct Place {
        SceneNode* site;
        std::string name;
    };
    std::vector<Place> destinations;
    Template destination;  // builds the figure that waits there, holding a "ReachPoint" zone

    void OnDisable() override;
    // Moves the destination, once it stands, to the place of that name, so that it is where the
    // order message sent the player. A name of no place leaves it where it is.
    void SendTo(const std::string& placeName);

private:
    bool boarded_ = false;
    WeakRef<SceneNode> figure_;  // the destination's figure, once on board
};
