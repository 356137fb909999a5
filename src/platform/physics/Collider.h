#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Quat.h"
#include "platform/Vec3.h"

class b2Body;
class b2Fixture;
class Rigidbody;

// A shape in the ground's x-z plane: a box (size.x by size.z metres) or a circle. It belongs to
// the Rigidbody on its node or the nearest ancestor; without one it stands still. A trigger
// overlaps without pushing and reports OnTriggerEnter/Stay/Exit; solid ones report
// OnCollisionEnter/Stay/Exit. Events go to the body's node (or the collider's own, when it has
// no body), once per other collider however many shapes of the node overlap it.
class Collider : public Component {
public:
    enum class Shape { Box, Circle };

    Collider() = default;
    Collider(Shape shape_, Vec3 size_, float radius_, bool isTrigger_, Vec3 center_)
        : shape(shape_), size(size_), center(center_), radius(radius_), isTrigger(isTrigger_) {}

    static Collider& AddBox(SceneNode& node, Vec3 size, bool isTrigger = false, Vec3 center = {});
    static Collider& AddCircle(SceneNode& node, float radius, bool isTrigger = false, Vec3 center = {});

    Shape shape = Shape::Box;
    Vec3 size{1, 1, 1};
    Vec3 center;     // offset in the node's frame
    float radius = 0.5f;
    bool isTrigger = false;
    float friction = 0.3f;
    float restitution = 0;  // cars do not bounce off walls

    // A switched-off collider takes no part in physics while its node stays active; switching it
    // off ends its overlaps, as deactivating its node would (PhysicsWorld.h says when the Exits come).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // The body it belongs to; null for a collider that stands still.
    Rigidbody* attachedRigidbody() const { return rigidbody_; }
    // The node that hears this collider's events.
    SceneNode& receiver() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Rigidbody;
    friend class PhysicsWorld;
    void Attach();
    void Detach();

    Rigidbody* rigidbody_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody
    b2Fixture* fixture_ = nullptr;
    std::uint32_t id_ = 0;
    std::uint64_t syncedStamp_ = 0;
    bool enabled_ = true;
};

// A contact between solid colliders, as the receiving node sees it.
struct Collision {
    Collider& collider;      // the other one
    Rigidbody* rigidbody;    // the other's body, if it has one
    Vec3 relativeVelocity;   // the other's velocity minus ours, m/s
};
