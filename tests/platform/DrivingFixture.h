#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/VehicleController.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// A flat fixture world: the player's car, a straight route with traffic, open ground.
class DrivingTest : public ::testing::Test {
protected:
    DrivingTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("flat", [this](Scene& s) {
            SceneNode& car = s.root().AddChild("car");
            car.SetTag("Player");
            body = &car.AddComponent<Rigidbody>();
            body->mass = 1200;
            Collider::AddBox(car, {2, 1.5f, 4.4f});
            Collider::AddBox(car, {3, 1.5f, 5.6f}, true);
            controller = &car.AddComponent<VehicleController>();

            system = &s.root().AddChild("waypointSystem").AddComponent<WaypointSystem>();
            WaypointRoute loop;
            loop.points = {{100, 0, -200}, {100, 0, 200}, {110, 0, 200}, {110, 0, -200}};
            system->routes.push_back(loop);
            system->routes.back().Finish({});
        });
        engine.LoadScene("flat");
    }

    // A traffic car on the route; `equip` adds what the game puts on its cars.
    WaypointMover& AddTrafficCar(const std::string& name, float distance,
                                 const std::function<void(SceneNode&)>& equip = [](SceneNode&) {}) {
        SceneNode& node = engine.activeScene()->root().AddChild(name);
        node.SetTag("Traffic");
        node.AddComponent<Rigidbody>().SetKinematic(true);
        Collider::AddBox(node, {2, 1.5f, 4.4f});
        WaypointMover& mover = node.AddComponent<WaypointMover>();
        mover.system = system;
        mover.distance = distance;
        equip(node);
        // Re-enable so the mover takes its place on the route with its fields set.
        node.SetActive(false);
        node.SetActive(true);
        return mover;
    }

    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) engine.Frame(0.02);
    }

    Engine engine;
    Rigidbody* body = nullptr;
    VehicleController* controller = nullptr;
    WaypointSystem* system = nullptr;
};
