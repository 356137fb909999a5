/*
 * Owns the link between a Rigidbody component and its Box2D body, and converts between the two
 * conventions: the ground's x-z plane is Box2D's x-y, and degrees about y become radians of the
 * opposite sign. The body is made at the first OnEnable and lives until OnDestroy; disabling only
 * switches it off. While there is no body, setters either keep their value for its creation or do
 * nothing, and the velocities read as zero.
 */
#include "platform/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/physics/Collider.h"

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

void Rigidbody::OnEnable() {
    PhysicsWorld& physics = engine().physics();
    if (!body_) {
        body_ = physics.CreateBody(node(), true, kinematic_);
        body_->SetLinearDamping(drag_);
        body_->SetAngularDamping(angularDrag);
        physics.bodies_.push_back(this);
    } else {
        body_->SetEnabled(true);
        physics.shapesChanged_ = true;
    }
    syncedStamp_ = 0;  // take the node's pose before the next step
}

void Rigidbody::OnDisable() {
    if (!body_) return;
    body_->SetEnabled(false);  // ends its contacts, which queues their Exits
}

void Rigidbody::OnDestroy() {
    if (!body_) return;
    PhysicsWorld& physics = engine().physics();
    // Box2D frees a body's fixtures along with it, so the colliders drop their pointers before the
    // body goes.
    for (Collider* c : colliders_) {
        c->fixture_ = nullptr;
        c->rigidbody_ = nullptr;
    }
    colliders_.clear();
    physics.DestroyBody(body_);
    body_ = nullptr;
    std::erase(physics.bodies_, this);
}

// Scales the mass that Box2D works out from the shapes to the wanted one, and the inertia by the
// same ratio, so the shapes keep their share of the weight. Shapes of 500 kg with mass 1000 give a
// scale of 2 and double the inertia.
void Rigidbody::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    if (data.mass <= 0) return;
    float scale = mass / data.mass;
    data.mass = mass;
    data.I *= scale;
    body_->SetMassData(&data);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (!body_) return;
    body_->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    engine().physics().shapesChanged_ = true;
    body_->SetLinearVelocity(b2Vec2(0, 0));
    body_->SetAngularVelocity(0);
    // SetType makes Box2D compute the mass from the shapes again, so the wanted mass is put back
    // last.
    ApplyMass();
}

Vec3 Rigidbody::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, 0, v.y};
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.z));
}

float Rigidbody::angularVelocity() const { return body_ ? -body_->GetAngularVelocity() / kDegToRad : 0; }

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    if (body_) body_->SetAngularVelocity(-degreesPerSecond * kDegToRad);
}

void Rigidbody::AddForce(Vec3 force) {
    if (body_) body_->ApplyForceToCenter(b2Vec2(force.x, force.z), true);
}

void Rigidbody::AddTorque(float torque) {
    if (body_) body_->ApplyTorque(-torque, true);
}

void Rigidbody::MovePosition(Vec3 position, Quat rotation) {
    if (!body_) return;
    double step = engine().time().fixedDeltaTime();
    b2Vec2 from = body_->GetPosition();
    // The velocity that covers the whole distance in one step: 0.5 m in a step of 0.02 s is 25
    // m/s.
    body_->SetLinearVelocity(b2Vec2(static_cast<float>((position.x - from.x) / step), static_cast<float>((position.z - from.y) / step)));
    float target = -headingOf_.Get(rotation, [](const Quat& q) { return q.Heading(); }) * kDegToRad;
    // Within half a turn either side of zero the remainder is the difference itself, to the bit.
    float turn = target - body_->GetAngle();
    // Takes the short way round: from 170 to -170 degrees the difference is -340, which becomes a
    // turn of 20.
    if (!(std::abs(turn) < std::numbers::pi_v<float>)) turn = std::remainder(turn, 2 * std::numbers::pi_v<float>);
    body_->SetAngularVelocity(static_cast<float>(turn / step));
    body_->SetAwake(true);
}
