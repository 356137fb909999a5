#include "scenes/TaxiFleet.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "game/GhostCar.h"
#include "platform/MapMarker.h"
#include "platform/Shape.h"
#include "platform/SceneNode.h"
#include "platform/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/DoorOpenClose.h"
#include "world/DoorPanel.h"
#include "world/PlayerTriggerHandler.h"
#include "world/TaxiModel.h"

namespace {

struct CarKind {
    const char* name;
    const char* model;  // what the showroom calls it
    VehicleController::Tuning tuning;
    float mass;
    Color paint;
};

// From the plain taxi to the sports cab: faster, quicker off the line, surer in the corners.
// Each car's driving drag is PlayerTriggerHandler::kDrivingDrag, set as the car is built.
const CarKind kCars[] = {
    {.name = "Taxi.1",
     .model = "City Cab",
     .tuning = {.topSpeed = 18, .acceleration = 5.5f, .braking = 14, .reverseSpeed = 6,
                .grip = 7.0f, .handbrakeGrip = 1.2f, .turnRadius = 5.2f},
     .mass = 1300,
     .paint = {1, 0.8f, 0.08f, 1}},
    {.name = "Taxi.2",
     .model = "Metro Cab",
     .tuning = {.topSpeed = 20, .acceleration = 6.5f, .braking = 15, .reverseSpeed = 6,
                .grip = 7.5f, .handbrakeGrip = 1.2f, .turnRadius = 5.0f},
     .mass = 1250,
     .paint = {1, 0.55f, 0.1f, 1}},
    {.name = "Taxi.3",
     .model = "Express",
     .tuning = {.topSpeed = 22, .acceleration = 7.0f, .braking = 16, .reverseSpeed = 6,
                .grip = 8.5f, .handbrakeGrip = 1.3f, .turnRadius = 4.8f},
     .mass = 1200,
     .paint = {0.55f, 0.85f, 0.2f, 1}},
    {.name = "Taxi.4",
     .model = "Cruiser",
     .tuning = {.topSpeed = 24, .acceleration = 8.0f, .braking = 17, .reverseSpeed = 7,
                .grip = 9.0f, .handbrakeGrip = 1.4f, .turnRadius = 4.6f},
     .mass = 1150,
     .paint = {0.25f, 0.6f, 0.95f, 1}},
    {.name = "Taxi.5",
     .model = "Sports Cab",
     .tuning = {.topSpeed = 27, .acceleration = 9.5f, .braking = 18, .reverseSpeed = 7,
                .grip = 10.0f, .handbrakeGrip = 1.5f, .turnRadius = 4.4f},
     .mass = 1100,
     .paint = {0.9f, 0.2f, 0.25f, 1}},
};
static_assert(std::size(kCars) == kCarCount);

}  // namespace

std::string CarDescription(int number) {
    const CarKind& kind = kCars[number - 1];
    int kmh = static_cast<int>(kind.tuning.topSpeed * 3.6f + 0.5f);
    return std::string(kind.model) + "  -  top speed " + std::to_string(kmh) + " km/h";
}

void AddCarLook(SceneNode& car, int number) {
    const CarKind& kind = kCars[number - 1];
    Shape& body = car.AddComponent<Shape>(Shape::Kind::Box, Vec3{2.0f, 0, 4.4f}, kind.paint, Shape::kCar);
    body.art = Shape::Art::Taxi;  // the sprite shows the windows, the roof sign and the head lights
    body.variant = number - 1;

    // The model's parts in their order (AddPart refuses any other), the open doors hidden until
    // a passenger boards and the open rear door until one alights.
    SceneNode& model = AddPart(car, VehiclePart::Model, "model");
    for (std::size_t i = 0; i < PartCount<TaxiPart>(); ++i) AddPart(model, static_cast<TaxiPart>(i), kTaxiPartNames[i]);
    auto part = [&model](TaxiPart p) -> SceneNode& { return PartOf(model, p); };
    part(TaxiPart::Headlights).SetLocalPosition({0, 0, 2.15f});
    // The taillights are dark until the driver brakes (BrakeLights, added with the driving).
    part(TaxiPart::Taillights).AddComponent<Shape>(Shape::Kind::Box, Vec3{1.8f, 0, 0.2f}, Color{0.38f, 0.05f, 0.05f, 1}, Shape::kCar);
    part(TaxiPart::Taillights).SetLocalPosition({0, 0, -2.15f});
    SceneNode& glow = part(TaxiPart::Taillights).AddChild("glow");  // on the road behind, while braking
    glow.AddComponent<Shape>(Shape::Kind::Box, Vec3{2.3f, 0, 1.1f}, Color{1, 0.1f, 0.08f, 0.3f}, Shape::kCar).offset = {0, 0, -0.45f};
    glow.SetActive(false);
    // The closed doors are the body's own (drawn with it); an open door is a panel standing out
    // of the car's side from its hinge at the door's front edge. Each open door's node sits at
    // its hinge and DoorOpenClose turns it, as the rules have it, to the world rotation
    // (0, 90, 0) when it first shows; DoorPanel keeps the panel drawn straight out of the side.
    struct OpenDoor {
        TaxiPart part;
        Vec3 hinge;   // metres in the car's frame
        float out;    // +1 the right side, -1 the left
    };
    for (OpenDoor door : {OpenDoor{TaxiPart::DoorOpenLeft, {-1.0f, 0, 0.75f}, -1}, OpenDoor{TaxiPart::DoorOpenRight, {1.0f, 0, 0.75f}, 1},
                          OpenDoor{TaxiPart::RearDoorOpen, {1.0f, 0, -0.35f}, 1}}) {
        SceneNode& open = part(door.part);
        open.SetLocalPosition(door.hinge);
        open.AddComponent<Shape>(Shape::Kind::Box, Vec3{1.05f, 0, 0.2f}, kind.paint, Shape::kCar).offset = {door.out * 0.525f, 0, 0};
        open.AddComponent<DoorOpenClose>();
        open.AddComponent<DoorPanel>().side = door.out;
        open.SetActive(false);
    }
}

std::vector<SceneNode*> BuildTaxis(SceneNode& root, const DrivingButtons& buttons) {
    std::vector<SceneNode*> cars;
    for (const CarKind& kind : kCars) {
        SceneNode& car = root.AddChild(kind.name);
        car.SetTag("Player");
        Rigidbody& body = car.AddComponent<Rigidbody>();
        body.mass = kind.mass;
        body.SetDrag(PlayerTriggerHandler::kDrivingDrag);  // as boarding leaves it
        Collider::AddBox(car, kTaxiBody);                 // the car
        Collider::AddBox(car, {3.0f, 1.5f, 5.6f}, true);  // its reach, for zones and traffic
        VehicleController& controller = car.AddComponent<VehicleController>();
        controller.tuning = kind.tuning;
        controller.tuning.drag = PlayerTriggerHandler::kDrivingDrag;
        controller.steerLeftButton = buttons.steerLeft;
        controller.steerRightButton = buttons.steerRight;
        controller.accelerateButton = buttons.accelerate;
        controller.brakeButton = buttons.brake;
        car.AddComponent<MapMarker>(MapMarker::Kind::Player, Vec3{2.0f, 0, 4.4f});
        AddCarLook(car, static_cast<int>(cars.size()) + 1);
        car.SetActive(false);
        cars.push_back(&car);
    }
    return cars;
}

SceneNode& BuildGhost(SceneNode& root, LevelRun& run) {
    SceneNode& ghost = root.AddChild("ghost");
    // Under the cars and the people, over the road and the bays: the player's own car, and
    // everything that can touch it, stays in front of the ghost.
    Shape& body = ghost.AddComponent<Shape>(Shape::Kind::Box, Vec3{2.0f, 0, 4.4f}, kCars[0].paint, Shape::kZone);
    body.art = Shape::Art::Taxi;
    body.opacity = GhostCar::kOpacity;
    GhostCar& car = ghost.AddComponent<GhostCar>();
    car.run = &run;
    car.body = &body;
    for (const CarKind& kind : kCars) car.paints.push_back(kind.paint);
    return ghost;
}
