/*
 * Lights the lamps when the mover stands, is paused or disabled, or has lost more than kSlowing
 * since the previous frame, whose speed Update keeps in lastSpeed_.
 */
#include "world/TrafficBrakeLights.h"

#include "platform/SceneNode.h"
#include "platform/Shape.h"
#include "platform/WaypointMover.h"
#include "world/BrakeLights.h"

void TrafficBrakeLights::Awake() { mover_ = GetComponent<WaypointMover>(); }

void TrafficBrakeLights::Update() {
    if (!mover_ || !lamps) return;
    float speed = mover_->speed();
    bool lit = speed < kStanding || speed < lastSpeed_ - kSlowing || !mover_->enabled() || mover_->paused();
    lastSpeed_ = speed;
    lamps->color = lit ? BrakeLights::kLit : BrakeLights::kDark;
}
