#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>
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
float AngleOf(const Quat& rotation) { return -rotation.Heading() * kDegToRad; }

}  // namespace

// Gathers contact begins and ends; events are sent after the step, never from inside it.
class PhysicsWorld::Listener final : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { world_.touching_.insert(PairOf(contact)); }
    void EndContact(b2Contact* contact) override {
        world_.touching_.erase(PairOf(contact));
        world_.changed_ = true;
    }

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

void PhysicsWorld::Unregister(Collider& collider) {
    colliders_.erase(collider.id_);
    changed_ = true;
}

PhysicsWorld::Relations PhysicsWorld::CurrentRelations() const {
    Relations now;
    for (auto [a, b] : touching_) {
        auto ia = colliders_.find(a), ib = colliders_.find(b);
        if (ia == colliders_.end() || ib == colliders_.end()) continue;
        Collider& ca = *ia->second;
        Collider& cb = *ib->second;
        if (!ca.isActiveAndEnabled() || !cb.isActiveAndEnabled()) continue;
        bool trigger = ca.isTrigger || cb.isTrigger;
        now.push_back({ca.receiver().serial(), b, trigger, &ca.receiver()});
        now.push_back({cb.receiver().serial(), a, trigger, &cb.receiver()});
    }
    // A node with several colliders on one other collider hears it once.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end(), [](auto& x, auto& y) { return x.Key() == y.Key(); }), now.end());
    return now;
}

// Rebuilds the live overlaps only after something ended one, not for every event.
const PhysicsWorld::Relations& PhysicsWorld::Live() {
    if (changed_) {
        live_ = CurrentRelations();
        changed_ = false;
    }
    return live_;
}

bool PhysicsWorld::Holds(const Relation& r) {
    const Relations& live = Live();
    return std::binary_search(live.begin(), live.end(), r);
}

void PhysicsWorld::Send(const Relation& r, Phase phase) {
    auto it = colliders_.find(r.other);
    if (it == colliders_.end()) return;  // the other side is destroyed
    if (phase != Phase::Exit && !Holds(r)) return;  // ended by an earlier event of this step
    SceneNode* receiver = r.node.get();
    if (!receiver || !receiver->activeInHierarchy()) return;
    Collider& other = *it->second;

    std::vector<WeakRef<Component>> listeners;
    for (std::size_t i = 0; i < receiver->componentCount(); ++i) listeners.emplace_back(&receiver->component(i));
    Rigidbody* mine = receiver->GetComponent<Rigidbody>();
    Vec3 relative = (other.attachedRigidbody() ? other.attachedRigidbody()->velocity() : Vec3{}) -
                    (mine ? mine->velocity() : Vec3{});
    Collision collision{other, other.attachedRigidbody(), relative};
    for (auto& ref : listeners) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            Deliver(*c, r.trigger, phase, other, collision);
        } catch (const std::exception& e) {
            engine_.log().Exception("physics event of '" + receiver->path() + "': " + e.what());
        }
    }
}

void PhysicsWorld::Deliver(Component& c, bool trigger, Phase phase, Collider& other, Collision& collision) {
    switch (phase) {
        case Phase::Enter: trigger ? c.OnTriggerEnter(other) : c.OnCollisionEnter(collision); break;
        case Phase::Stay: trigger ? c.OnTriggerStay(other) : c.OnCollisionStay(collision); break;
        case Phase::Exit: trigger ? c.OnTriggerExit(other) : c.OnCollisionExit(collision); break;
    }
}

void PhysicsWorld::SendEndedOverlaps() {
    if (stepping_ || sending_) return;  // the step in progress sends them when it is done
    sending_ = true;
    while (true) {
        const Relations& live = Live();
        Relations ended;
        std::set_difference(relations_.begin(), relations_.end(), live.begin(), live.end(), std::back_inserter(ended));
        if (ended.empty()) break;
        Relations kept;
        std::set_difference(relations_.begin(), relations_.end(), ended.begin(), ended.end(), std::back_inserter(kept));
        relations_ = std::move(kept);
        for (const Relation& r : ended) Send(r, Phase::Exit);  // a handler may end more
    }
    sending_ = false;
}

// Kept in the order of their ids, the order in which the teleports reach Box2D's broad-phase.
void PhysicsWorld::AddStanding(Collider& collider) {
    auto before = [](const Collider* c, std::uint32_t id) { return c->id_ < id; };
    standing_.insert(std::lower_bound(standing_.begin(), standing_.end(), collider.id_, before), &collider);
}

void PhysicsWorld::RemoveStanding(Collider& collider) { std::erase(standing_, &collider); }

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
        if (!rb->body_ || !rb->body_->IsEnabled()) continue;
        std::uint64_t synced = rb->syncedStamp_;
        teleportIfMoved(rb->body_, rb->node(), rb->syncedStamp_);
        if (rb->syncedStamp_ != synced) rb->stillSteps_ = 0;
    }
    for (Collider* c : standing_) teleportIfMoved(c->ownBody_, c->node(), c->syncedStamp_);
}

// Box2D solves every awake body as an island of its own or with what it touches, and times each
// island on the wall clock (several clock reads an island a step). A kinematic body that stands
// still and touches nothing changes nothing in such a step: its position gains zero, and from
// its second still step on its shapes' place in the broad-phase stays as it is. Such a body is
// put to sleep for the step, which Box2D then skips; the step's outcome is the same to the bit.
// Whatever wakes it (a MovePosition, a contact that begins, a teleport) gives it the same sleep
// time, zero, as it would have had awake. A body with any contact is left awake, as are all in a
// step after a shape or body came into the world (Box2D looks for its contacts during the step).
void PhysicsWorld::SettleStillBodies() {
    for (Rigidbody* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled() || body->GetType() != b2_kinematicBody) {
            rb->stillSteps_ = 0;
            continue;
        }
        b2Vec2 v = body->GetLinearVelocity();
        if (v.x != 0 || v.y != 0 || body->GetAngularVelocity() != 0) {
            rb->stillSteps_ = 0;
            continue;
        }
        // A body that Box2D put to sleep itself may have moved in its last awake step: it counts
        // from its first still step awake.
        if (!body->IsAwake() && rb->stillSteps_ == 0) continue;
        if (rb->stillSteps_ > 0 && !shapesChanged_ && body->IsAwake() && !body->GetContactList()) body->SetAwake(false);
        ++rb->stillSteps_;
    }
    shapesChanged_ = false;
}

void PhysicsWorld::SyncFromBodies() {
    for (Rigidbody* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled() || !body->IsAwake()) continue;
        SceneNode& node = rb->node();
        b2Vec2 p = body->GetPosition();
        Vec3 position{p.x, node.position().y, p.y};
        Quat rotation = rb->rotationOf_.Get(body->GetAngle(), [](float a) { return Quat::Euler({0, -a / kDegToRad, 0}); });
        node.SetPositionAndRotation(position, rotation);
        rb->syncedStamp_ = node.poseStamp();
    }
}

void PhysicsWorld::Step(double seconds) {
    SendEndedOverlaps();
    SyncIntoBodies();
    SettleStillBodies();
    stepping_ = true;
    world_->Step(static_cast<float>(seconds), kVelocityIterations, kPositionIterations);
    stepping_ = false;
    SyncFromBodies();

    Relations now = CurrentRelations();
    Relations began, ended;
    std::set_difference(now.begin(), now.end(), relations_.begin(), relations_.end(), std::back_inserter(began));
    std::set_difference(relations_.begin(), relations_.end(), now.begin(), now.end(), std::back_inserter(ended));
    relations_ = now;
    live_ = std::move(now);
    changed_ = false;
    sending_ = true;
    for (const Relation& r : ended) Send(r, Phase::Exit);
    for (const Relation& r : began) Send(r, Phase::Enter);
    for (const Relation& r : relations_) Send(r, Phase::Stay);  // every step the overlap lasts, its first included
    sending_ = false;
    SendEndedOverlaps();  // overlaps that the events themselves ended
}
