#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

std::uint32_t IdOf(b2Fixture* f) { return static_cast<std::uint32_t>(f->GetUserData().pointer); }

std::pair<std::uint32_t, std::uint32_t> PairOf(b2Contact* c) {
    return std::minmax(IdOf(c->GetFixtureA()), IdOf(c->GetFixtureB()));
}

// A node's heading (turn about y, degrees) as a Box2D angle: the ground's x-z plane is Box2D's
// x-y plane, and a turn toward +x is clockwise seen from above.
float AngleOf(const Quat& rotation) { return -rotation.EulerAngles().y * kDegToRad; }

}  // namespace

// Gathers contact begins and ends; events are sent after the step, never from inside it.
class PhysicsWorld::Listener final : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { world_.touching_.insert(PairOf(contact)); }
    void EndContact(b2Contact* contact) override { world_.touching_.erase(PairOf(contact)); }

private:
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), world_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() { world_->SetContactListener(nullptr); }

std::size_t PhysicsWorld::bodyCount() const { return static_cast<std::size_t>(world_->GetBodyCount()); }

b2Body* PhysicsWorld::CreateBody(SceneNode& node, bool dynamic, bool kinematic) {
    b2BodyDef def;
    def.type = kinematic ? b2_kinematicBody : dynamic ? b2_dynamicBody : b2_staticBody;
    Vec3 p = node.position();
    def.position.Set(p.x, p.z);
    def.angle = AngleOf(node.rotation());
    def.allowSleep = true;
    return world_->CreateBody(&def);
}

void PhysicsWorld::DestroyBody(b2Body* body) {
    if (body) world_->DestroyBody(body);  // reports the end of its contacts at once
}

std::uint32_t PhysicsWorld::Register(Collider& collider) {
    std::uint32_t id = nextId_++;
    colliders_[id] = &collider;
    return id;
}

void PhysicsWorld::Unregister(Collider& collider) { colliders_.erase(collider.id_); }

std::set<PhysicsWorld::Relation> PhysicsWorld::CurrentRelations() const {
    std::set<Relation> now;
    for (auto [a, b] : touching_) {
        auto ia = colliders_.find(a), ib = colliders_.find(b);
        if (ia == colliders_.end() || ib == colliders_.end()) continue;
        Collider& ca = *ia->second;
        Collider& cb = *ib->second;
        if (!ca.isActiveAndEnabled() || !cb.isActiveAndEnabled()) continue;
        bool trigger = ca.isTrigger || cb.isTrigger;
        now.emplace(&ca.receiver(), b, trigger);
        now.emplace(&cb.receiver(), a, trigger);
    }
    return now;
}

void PhysicsWorld::Send(const Relation& r, int phase) {
    auto [receiver, otherId, trigger] = r;
    auto it = colliders_.find(otherId);
    if (it == colliders_.end()) return;
    Collider& other = *it->second;
    if (phase != 2) {
        if (!CurrentRelations().contains(r)) return;  // ended by an earlier event of this step
    } else {
        // The receiver of an ended overlap must still be a node that hears a live collider.
        bool alive = std::any_of(colliders_.begin(), colliders_.end(),
                                 [receiver = receiver](auto& entry) { return &entry.second->receiver() == receiver; });
        if (!alive) return;
    }
    if (!receiver->activeInHierarchy()) return;

    std::vector<WeakRef<Component>> listeners;
    for (std::size_t i = 0; i < receiver->componentCount(); ++i) listeners.emplace_back(&receiver->component(i));
    Rigidbody* mine = nullptr;
    if (Rigidbody* rb = receiver->GetComponent<Rigidbody>()) mine = rb;
    Vec3 relative = (other.attachedRigidbody() ? other.attachedRigidbody()->velocity() : Vec3{}) -
                    (mine ? mine->velocity() : Vec3{});
    Collision collision{other, other.attachedRigidbody(), relative};
    for (auto& ref : listeners) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            Deliver(*c, trigger, phase, other, collision);
        } catch (const std::exception& e) {
            engine_.log().Exception("physics event of '" + receiver->path() + "': " + e.what());
        }
    }
}

void PhysicsWorld::Deliver(Component& c, bool trigger, int phase, Collider& other, Collision& collision) {
    if (trigger) {
        if (phase == 0) c.OnTriggerEnter(other);
        if (phase == 1) c.OnTriggerStay(other);
        if (phase == 2) c.OnTriggerExit(other);
    } else {
        if (phase == 0) c.OnCollisionEnter(collision);
        if (phase == 1) c.OnCollisionStay(collision);
        if (phase == 2) c.OnCollisionExit(collision);
    }
}

void PhysicsWorld::SendEndedOverlaps() {
    if (stepping_ || sending_) return;  // the step in progress sends them when it is done
    sending_ = true;
    while (true) {
        std::set<Relation> now = CurrentRelations();
        std::vector<Relation> ended;
        for (const Relation& r : relations_) {
            if (!now.contains(r)) ended.push_back(r);
        }
        if (ended.empty()) break;
        for (const Relation& r : ended) relations_.erase(r);
        for (const Relation& r : ended) Send(r, 2);
    }
    sending_ = false;
}

void PhysicsWorld::SyncIntoBodies() {
    auto teleportIfMoved = [](b2Body* body, SceneNode& node, std::uint64_t& synced) {
        std::uint64_t stamp = node.poseStamp();
        if (stamp == synced) return;
        Vec3 p = node.position();
        body->SetTransform(b2Vec2(p.x, p.z), AngleOf(node.rotation()));
        body->SetAwake(true);
        synced = stamp;
    };
    for (Rigidbody* rb : bodies_) {
        if (rb->body_ && rb->body_->IsEnabled()) teleportIfMoved(rb->body_, rb->node(), rb->syncedStamp_);
    }
    for (auto& [id, c] : colliders_) {
        if (c->ownBody_) teleportIfMoved(c->ownBody_, c->node(), c->syncedStamp_);
    }
}

void PhysicsWorld::SyncFromBodies() {
    for (Rigidbody* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled() || !body->IsAwake()) continue;
        SceneNode& node = rb->node();
        b2Vec2 p = body->GetPosition();
        Vec3 position{p.x, node.position().y, p.y};
        Quat rotation = Quat::Euler({0, -body->GetAngle() / kDegToRad, 0});
        node.SetPositionAndRotation(position, rotation);
        rb->syncedStamp_ = node.poseStamp();
    }
}

void PhysicsWorld::Step(double seconds) {
    SyncIntoBodies();
    stepping_ = true;
    world_->Step(static_cast<float>(seconds), kVelocityIterations, kPositionIterations);
    stepping_ = false;
    SyncFromBodies();

    std::set<Relation> now = CurrentRelations();
    std::vector<Relation> began, ended;
    for (const Relation& r : now) {
        if (!relations_.contains(r)) began.push_back(r);
    }
    for (const Relation& r : relations_) {
        if (!now.contains(r)) ended.push_back(r);
    }
    relations_ = now;
    sending_ = true;
    for (const Relation& r : ended) Send(r, 2);
    for (const Relation& r : began) Send(r, 0);
    for (const Relation& r : now) {
        if (relations_.contains(r)) Send(r, 1);  // every step the overlap lasts, its first included
    }
    sending_ = false;
    SendEndedOverlaps();  // overlaps that the events themselves ended
}
