#include "scenes/TaxiFleet.h"

#include <iterator>
#include <string>

#include "platform/MapMarker.h"
#include "platform/Shape.h"
#include "platform/SceneNode.h"
#include "platform/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/PlayerTriggerHandler.h"

namespace {

struct CarKind {
    const char* name;
    const char* model;  // what the showroom calls it
    VehicleController::Tuning tuning;
    float mass;
    Color paint;
};

// From the plain taxi to the sports cab: faster, quicker off the line, surer in the corners.
const CarKind kCars[] = {
    {"Taxi.1", "City Cab", {18, 5.5f, 14, 6, 7.0f, 1.2f, 5.2f}, 1300, {1, 0.8f, 0.08f, 1}},
    {"Taxi.2", "Metro Cab", {20, 6.5f, 15, 6, 7.5f, 1.2f, 5.0f}, 1250, {1, 0.55f, 0.1f, 1}},
    {"Taxi.3", "Express", {22, 7.0f, 16, 6, 8.5f, 1.3f, 4.8f}, 1200, {0.55f, 0.85f, 0.2f, 1}},
    {"Taxi.4", "Cruiser", {24, 8.0f, 17, 7, 9.0f, 1.4f, 4.6f}, 1150, {0.25f, 0.6f, 0.95f, 1}},
    {"Taxi.5", "Sports Cab", {27, 9.5f, 18, 7, 10.0f, 1.5f, 4.4f}, 1100, {0.9f, 0.2f, 0.25f, 1}},
};
static_assert(std::size(kCars) == kCarCount);

// The model's parts, in the order the passenger sequences use them: 0-3 swap when a passenger
// boards (doors closed and open), 4, 11 and 12 when one alights.
const char* const kModelParts[] = {"doorClosedLeft", "doorClosedRight", "doorOpenLeft", "doorOpenRight",
                                   "passengerSeat", "body", "windows", "roofSign", "headlights", "taillights",
                                   "pizzaBox", "rearDoorClosed", "rearDoorOpen"};

}  // namespace

std::string CarDescription(int number) {
    const CarKind& kind = kCars[number - 1];
    int kmh = static_cast<int>(kind.tuning.topSpeed * 3.6f + 0.5f);
    return std::string(kind.model) + "  -  top speed " + std::to_string(kmh) + " km/h";
}

void AddCarLook(SceneNode& car, int number) {
    const CarKind& kind = kCars[number - 1];
    car.AddComponent<Shape>(Shape::Kind::Box, Vec3{2.0f, 0, 4.4f}, kind.paint, Shape::kCar);

    SceneNode& model = car.AddChild("model");
    for (const char* part : kModelParts) model.AddChild(part);
    model.child(6).AddComponent<Shape>(Shape::Kind::Box, Vec3{1.7f, 0, 2.1f}, Color{0.14f, 0.18f, 0.24f, 1}, Shape::kCar);
    model.child(7).AddComponent<Shape>(Shape::Kind::Box, Vec3{1.0f, 0, 0.4f}, Color{0.95f, 0.95f, 0.9f, 1}, Shape::kCar);
    model.child(8).AddComponent<Shape>(Shape::Kind::Box, Vec3{1.8f, 0, 0.2f}, Color{1, 1, 0.75f, 1}, Shape::kCar);
    model.child(8).SetLocalPosition({0, 0, 2.15f});
    model.child(9).AddComponent<Shape>(Shape::Kind::Box, Vec3{1.8f, 0, 0.2f}, Color{0.85f, 0.1f, 0.1f, 1}, Shape::kCar);
    model.child(9).SetLocalPosition({0, 0, -2.15f});
    for (int shown : {2, 3, 12}) model.child(static_cast<std::size_t>(shown)).SetActive(false);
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
