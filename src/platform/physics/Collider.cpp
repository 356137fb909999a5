/*
 * Gives a collider its Box2D fixture while it is enabled on an active node, and takes it away
 * otherwise. Attach hangs the shape on the nearest active Rigidbody's body or, without one, on a
 * static body of its own that PhysicsWorld moves along with the node. The id from Register links
 * fixtures back to their collider, so it has to exist before Attach and outlast Detach.
 */
#include "platform/physics/Collider.h"

#include <box2d/box2d.h>

#include <numbers>

#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Rigidbody* NearestBody(SceneNode& node) {
    for (SceneNode* n = &node; n; n = n->parent()) {
        // A Rigidbody that is switched off is passed over and the search goes on upward.
        if (Rigidbody* rb = n->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

}  // namespace

Collider& Collider::AddBox(SceneNode& node, Vec3 size, bool isTrigger, Vec3 center) {
    return node.AddComponent<Collider>(Shape::Box, size, 0.5f, isTrigger, center);
}

Collider& Collider::AddCircle(SceneNode& node, float radius, bool isTrigger, Vec3 center) {
    return node.AddComponent<Collider>(Shape::Circle, Vec3{1, 1, 1}, radius, isTrigger, center);
}

SceneNode& Collider::receiver() const { return rigidbody_ ? rigidbody_->node() : node(); }

void Collider::OnEnable() {
    if (id_ == 0) id_ = engine().physics().Register(*this);
    if (enabled_) Attach();
}

void Collider::OnDisable() {
    if (enabled_) Detach();
}

void Collider::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // On an inactive node only the flag changes; OnEnable reads it later.
    if (!isActiveAndEnabled()) return;
    if (on) {
        Attach();
    } else {
        Detach();
    }
}

void Collider::OnDestroy() {
    // Does nothing after an OnDisable that already detached, since Detach nulls its pointers.
    Detach();
    engine().physics().Unregister(*this);
    id_ = 0;
}

void Collider::Attach() {
    PhysicsWorld& physics = engine().physics();
    rigidbody_ = NearestBody(node());
    b2Body* body;
    b2Vec2 offset;
    float angle;
    if (rigidbody_) {
        body = rigidbody_->body_;
        // The shape sits in the body's frame: where this node and its centre lie from the body's node.
        SceneNode& bodyNode = rigidbody_->node();
        // With an unturned body at (10, 0, 5), this node at (12, 0, 5) and centre (0, 0, 1), the
        // offset is (2, 1).
        Vec3 local = bodyNode.rotation().Inverse() * (node().position() + node().rotation() * center - bodyNode.position());
        offset.Set(local.x, local.z);
        angle = -(node().rotation().Heading() - bodyNode.rotation().Heading()) * kDegToRad;
    } else {
        ownBody_ = physics.CreateBody(node(), false, false);
        physics.AddStanding(*this);
        body = ownBody_;
        offset.Set(center.x, center.z);
        angle = 0;
        // Noted so that the next sync does not teleport a body that is already in place.
        syncedStamp_ = node().poseStamp();
    }

    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape == Shape::Box) {
        // SetAsBox takes half extents: 4 by 2 metres gives 2 and 1. The minimum keeps a zero size
        // from making a degenerate polygon.
        box.SetAsBox(std::max(size.x, 0.01f) / 2, std::max(size.z, 0.01f) / 2, offset, angle);
        def.shape = &box;
    } else {
        circle.m_p = offset;
        circle.m_radius = std::max(radius, 0.01f);
        def.shape = &circle;
    }
    def.isSensor = isTrigger;
    def.friction = friction;
    def.restitution = restitution;
    def.density = 1;
    def.userData.pointer = id_;
    fixture_ = body->CreateFixture(&def);
    // Keeps still bodies awake for the next step, in which Box2D looks for the new shape's
    // contacts.
    physics.shapesChanged_ = true;
    if (rigidbody_) {
        rigidbody_->colliders_.push_back(this);
        rigidbody_->ApplyMass();
    }
}

// Box2D ends the contacts of the shape it loses; the physics world queues their Exits.
void Collider::Detach() {
    PhysicsWorld& physics = engine().physics();
    if (ownBody_) {
        // Destroying the body destroys its fixture too.
        physics.DestroyBody(ownBody_);
        physics.RemoveStanding(*this);
        ownBody_ = nullptr;
    } else if (fixture_ && rigidbody_ && rigidbody_->body_) {
        rigidbody_->body_->DestroyFixture(fixture_);
        std::erase(rigidbody_->colliders_, this);
        rigidbody_->ApplyMass();
    }
    fixture_ = nullptr;
    rigidbody_ = nullptr;
}
