#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Quat.h"
#include "platform/Vec3.h"
#include "platform/detail/LastResult.h"

class Collider;
class b2Body;

// A body that physics moves, in the ground's x-z plane. Dynamic bodies are pushed by forces and
// contacts; kinematic ones move only as told (MovePosition) and push dynamic bodies aside.
// The node and the body stay in step: physics moves the node after each step, and a node whose
// pose was set since then is teleported before the next.
class Rigidbody : public Component {
public:
    float mass = 1000;      // kg
    float angularDrag = 0.05f;

    float drag() const { return drag_; }
    void SetDrag(float drag);  // linear damping: speed falls by 1/(1 + drag x step) each step
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    Vec3 velocity() const;  // m/s, y always 0
    void SetVelocity(Vec3 velocity);
    float angularVelocity() const;  // degrees per second about y (positive turns toward +x)
    void SetAngularVelocity(float degreesPerSecond);
    void AddForce(Vec3 force);      // newtons, at the centre of mass
    void AddTorque(float torque);   // newton metres about y
    // Kinematic bodies: arrive at this pose at the end of the next physics step.
    void MovePosition(Vec3 position, Quat rotation);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider;
    friend class PhysicsWorld;
    void ApplyMass();

    b2Body* body_ = nullptr;
    float drag_ = 0;
    bool kinematic_ = false;
    std::vector<Collider*> colliders_;
    std::uint64_t syncedStamp_ = 0;  // the node's pose stamp when body and node last agreed
    // Physics steps in a row in which this kinematic body stood still: no velocity, no teleport.
    int stillSteps_ = 0;
    // A car on a straight road is told the same rotation, and Box2D gives back the same angle,
    // step after step: the trigonometry of each is done once per change.
    detail::LastResult<Quat, float> headingOf_;      // Quat::Heading
    detail::LastResult<float, Quat> rotationOf_;     // the node's rotation for a Box2D angle
};
