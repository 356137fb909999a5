#pragma once

#include "platform/Component.h"

class WaypointMover;

// On each traffic car: it stands while pressed against the player's vehicle and drives on when
// they part. Switching the mover back on does not undo a pause the car is under.
class AiCarStopScript : public Component {
public:
    void Start() override;
    void OnCollisionEnter(Collision& collision) override;
    void OnCollisionStay(Collision& collision) override;
    void OnCollisionExit(Collision& collision) override;

private:
    WaypointMover* sm = nullptr;
};
