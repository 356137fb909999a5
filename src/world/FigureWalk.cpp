#include "world/FigureWalk.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "world/TaxiModel.h"

namespace {

// Where a passenger stands at an open door: beside the car, just behind the door's hinge.
constexpr float kBesideDoor = 0.55f;  // metres out from the hinge
constexpr float kBehindHinge = 0.7f;  // metres toward the car's back

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

// The taxi that has parked for this figure: the player's, with the door of this sequence open.
bool FigureWalk::Begin() {
    SceneNode* taxi = engine().FindWithTag("Player");
    SceneNode* model = taxi ? FindPart(*taxi, VehiclePart::Model) : nullptr;
    if (!model) return false;
    SceneNode* door = nullptr;
    if (boards) {
        // The nearer of the two front doors: the kerb side.
        SceneNode* left = FindPart(*model, TaxiPart::DoorOpenLeft);
        SceneNode* right = FindPart(*model, TaxiPart::DoorOpenRight);
        door = right;
        Vec3 here = node().position();
        if (left && right && Vec3::Distance(left->position(), here) < Vec3::Distance(right->position(), here)) door = left;
    } else {
        door = FindPart(*model, TaxiPart::RearDoorOpen);
    }
    if (!door) return false;
    SceneNode& figure = node();
    for (std::size_t i = 0; i < kParts && i < figure.childCount(); ++i) {
        restPosition_[i] = figure.child(i).localPosition();
        restRotation_[i] = figure.child(i).localRotation();
    }
    Vec3 hinge = Flat(door->position());
    Vec3 out = hinge - Flat(taxi->position()), right = Flat(taxi->right());
    Vec3 sideways = right * (out.x * right.x + out.z * right.z < 0 ? -1.0f : 1.0f);  // the door's side
    Vec3 atDoor = hinge + sideways * kBesideDoor - Flat(taxi->forward()) * kBehindHinge;
    Vec3 kerb = Flat(figure.position());
    from_ = boards ? kerb : atDoor;
    to_ = boards ? atDoor : kerb;
    speed_ = std::max(kWalkSpeed, Vec3::Distance(from_, to_) / static_cast<float>(kWalkSeconds));
    since_ = engine().time().time();
    walking_ = true;
    return true;
}

void FigureWalk::Place(Vec3 world, Vec3 heading) {
    SceneNode& figure = node();
    Quat toFigure = figure.rotation().Inverse();
    Vec3 local = toFigure * Flat(world - figure.position());
    // The parts turn to face the way they walk, and keep that facing when they stop.
    if (heading.Length() > 1e-4f) {
        Vec3 h = toFigure * heading;
        turn_ = Quat::Euler({0, std::atan2(h.x, h.z) * 57.2957795f, 0});
    }
    for (std::size_t i = 0; i < kParts && i < figure.childCount(); ++i) {
        figure.child(i).SetLocalPosition(restPosition_[i] + local);
        figure.child(i).SetLocalRotation(turn_ * restRotation_[i]);
    }
}

void FigureWalk::Update() {
    const SceneNode* thanks = FindPart(node(), FigurePart::Thanks);
    if (!walking_) {
        if (!thanks || !thanks->activeSelf() || !Begin()) return;
    }
    // A passenger getting out stands at the door first, then walks; one getting in waits a
    // moment on the kerb before it sets off.
    double walked = std::max(0.0, engine().time().time() - since_ - kFirstStep) * speed_;
    Vec3 way = to_ - from_;
    float length = way.Length();
    float share = length > 0 ? std::min(1.0f, static_cast<float>(walked) / length) : 1.0f;
    bool moving = share > 0 && share < 1;
    Place(from_ + way * share, moving ? way * (1 / length) : Vec3{});
}

// Hidden by the rules (boarded, or the sequence's end): the parts go back to their places.
void FigureWalk::OnDisable() {
    if (!walking_) return;
    walking_ = false;
    SceneNode& figure = node();
    for (std::size_t i = 0; i < kParts && i < figure.childCount(); ++i) {
        figure.child(i).SetLocalPosition(restPosition_[i]);
        figure.child(i).SetLocalRotation(restRotation_[i]);
    }
    turn_ = Quat::Identity();
}
