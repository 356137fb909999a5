/*
 * Turns a running Box2D world into a recording that can be replayed without the game. The
 * constructor describes the bodies it finds; Record compares the world with the bodies it knows
 * and appends a Step of births, departures and motions. Rewind builds a new world from the
 * starting bodies, and Play applies one Step to it and advances it. An index into bodies_
 * identifies a body throughout: entries are never removed, so old steps stay valid. Finish
 * recording before Rewind, which sizes made_ for the bodies born meanwhile, then Play from step 0.
 */
#include "PhysicsFloor.h"

#include <algorithm>

namespace {

constexpr int kVelocityIterations = 8;  // as the engine steps its world
constexpr int kPositionIterations = 3;
// How far (metres) a driven body may stray from its recorded path before it is put back.
constexpr float kStray = 0.25f;

// Box2D puts a new fixture at the head of the list, so this is the newest one's id, or 0 for a
// body without fixtures. A live body that gains a fixture therefore counts as gone and born again,
// with its new shapes.
std::uintptr_t FirstFixtureOf(b2Body& body) {
    b2Fixture* f = body.GetFixtureList();
    return f ? f->GetUserData().pointer : 0;
}

}  // namespace

struct PhysicsFloor::Shape {
    b2FixtureDef def;
    b2PolygonShape polygon;
    b2CircleShape circle;
};

struct PhysicsFloor::Body {
    // Stays as first copied; Record keeps later poses in the fields below, so Rewind can still
    // build the body where it began.
    b2BodyDef def;
    b2MassData mass;
    std::vector<Shape> shapes;
    // The pose and state of a standing body as last recorded: it is recorded again only when
    // one of them changes.
    b2Vec2 position;
    float angle;
    bool enabled;
};

PhysicsFloor::PhysicsFloor(b2World& world, float stepSeconds) : step_(stepSeconds) {
    std::vector<b2Body*> list;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) list.push_back(b);
    // Box2D lists the newest body first; the copy makes them in the order they were made.
    for (auto it = list.rbegin(); it != list.rend(); ++it) start_.push_back(Copy(**it));
    Rewind();
}

// Defined here because destroying bodies_ needs the complete Body and Shape.
PhysicsFloor::~PhysicsFloor() = default;

std::uint32_t PhysicsFloor::Copy(b2Body& body) {
    Body copy;
    copy.def.type = body.GetType();
    copy.def.position = body.GetPosition();
    copy.def.angle = body.GetAngle();
    copy.def.linearVelocity = body.GetLinearVelocity();
    copy.def.angularVelocity = body.GetAngularVelocity();
    copy.def.linearDamping = body.GetLinearDamping();
    copy.def.angularDamping = body.GetAngularDamping();
    copy.def.allowSleep = body.IsSleepingAllowed();
    copy.def.awake = body.IsAwake();
    copy.def.fixedRotation = body.IsFixedRotation();
    copy.def.bullet = body.IsBullet();
    copy.def.enabled = body.IsEnabled();
    copy.def.gravityScale = body.GetGravityScale();
    body.GetMassData(&copy.mass);
    std::vector<Shape> shapes;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        Shape s;
        s.def.friction = f->GetFriction();
        s.def.restitution = f->GetRestitution();
        s.def.restitutionThreshold = f->GetRestitutionThreshold();
        s.def.density = f->GetDensity();
        s.def.isSensor = f->IsSensor();
        s.def.filter = f->GetFilterData();
        if (f->GetType() == b2Shape::e_circle) {
            s.circle = *static_cast<b2CircleShape*>(f->GetShape());
        } else {
            s.polygon = *static_cast<b2PolygonShape*>(f->GetShape());
        }
        s.def.shape = f->GetType() == b2Shape::e_circle ? static_cast<b2Shape*>(&s.circle) : &s.polygon;
        shapes.push_back(s);
    }
    // Box2D lists a body's newest fixture first, too.
    copy.shapes.assign(shapes.rbegin(), shapes.rend());
    copy.position = copy.def.position;
    copy.angle = copy.def.angle;
    copy.enabled = copy.def.enabled;
    bodies_.push_back(std::move(copy));
    auto index = static_cast<std::uint32_t>(bodies_.size() - 1);
    live_.push_back({&body, FirstFixtureOf(body), index});
    return index;
}

b2Body* PhysicsFloor::Make(const Body& body) {
    b2Body* made = bare_->CreateBody(&body.def);
    for (const Shape& s : body.shapes) {
        b2FixtureDef def = s.def;
        def.shape = s.def.shape->GetType() == b2Shape::e_circle ? static_cast<const b2Shape*>(&s.circle) : &s.polygon;
        made->CreateFixture(&def);
    }
    // Comes after the fixtures, because creating one with density makes Box2D recompute the mass.
    // Only dynamic bodies take mass data.
    if (body.def.type == b2_dynamicBody) made->SetMassData(&body.mass);
    return made;
}

void PhysicsFloor::Record(b2World& world) {
    // The sizes differ on the first call and after any call that cleared known_ with bodies still
    // alive.
    if (known_.size() != live_.size()) {
        known_.clear();
        for (std::size_t i = 0; i < live_.size(); ++i) known_[live_[i].address] = i;
    }
    seen_.assign(live_.size(), false);
    fresh_.clear();
    present_.clear();
    Step step;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        auto it = known_.find(b);
        // If a new body reuses an address, its id differs: it goes to fresh_ and the old entry
        // stays unseen, so this step records one birth and one departure.
        if (it != known_.end() && live_[it->second].firstFixture == FirstFixtureOf(*b)) {
            seen_[it->second] = true;
            present_.push_back({b, live_[it->second].body});
        } else {
            fresh_.push_back(b);
        }
    }
    if (!fresh_.empty() || std::find(seen_.begin(), seen_.end(), false) != seen_.end()) {
        std::vector<Key> kept;
        for (std::size_t i = 0; i < live_.size(); ++i) {
            if (seen_[i]) kept.push_back(live_[i]);
            else step.gone.push_back(live_[i].body);
        }
        // Must precede the loop below, since Copy appends the newcomers to live_.
        live_ = std::move(kept);
        for (auto it = fresh_.rbegin(); it != fresh_.rend(); ++it) {
            std::uint32_t index = Copy(**it);
            step.born.push_back(index);
            present_.push_back({*it, index});
        }
        known_.clear();  // built afresh at the next record
    }
    for (auto [b, index] : present_) {
        Body& body = bodies_[index];
        Motion m{index, b->GetPosition(), b->GetLinearVelocity(), b->GetAngle(), b->GetAngularVelocity(), b->IsAwake(), b->IsEnabled()};
        // A static body that has not changed adds nothing to the step. The others are recorded
        // every time, as Play needs their velocities afresh for each step.
        if (b->GetType() == b2_staticBody) {
            bool moved = m.position.x != body.position.x || m.position.y != body.position.y || m.angle != body.angle;
            if (!moved && m.enabled == body.enabled) continue;
            body.position = m.position;
            body.angle = m.angle;
            body.enabled = m.enabled;
        }
        step.motions.push_back(m);
    }
    // The same order whatever the addresses: by the body's index, the order they were first seen.
    std::sort(step.motions.begin(), step.motions.end(), [](const Motion& a, const Motion& b) { return a.body < b.body; });
    steps_.push_back(std::move(step));
}

void PhysicsFloor::Rewind() {
    made_.assign(bodies_.size(), nullptr);
    // Without gravity, only damping and contacts act on a dynamic body besides the force Play
    // gives it.
    bare_ = std::make_unique<b2World>(b2Vec2(0, 0));
    for (std::uint32_t index : start_) made_[index] = Make(bodies_[index]);
}

void PhysicsFloor::Play(std::size_t i) {
    const Step& step = steps_[i];
    for (std::uint32_t index : step.gone) {
        bare_->DestroyBody(made_[index]);
        made_[index] = nullptr;
    }
    for (std::uint32_t index : step.born) made_[index] = Make(bodies_[index]);
    for (const Motion& m : step.motions) {
        b2Body* b = made_[m.body];
        if (b->IsEnabled() != m.enabled) b->SetEnabled(m.enabled);
        // Where the body stood before the step: a body moves by its velocity times the step.
        b2Vec2 before = m.position - step_ * m.velocity;
        // With a step of 0.02 s, a body recorded at x = 10 and moving at 5 m/s began the step at x
        // = 9.9.
        float angleBefore = m.angle - step_ * m.angularVelocity;
        switch (b->GetType()) {
            case b2_staticBody:
                // Stepping does not move a static body, so it takes the recorded pose itself, not
                // the one before.
                b->SetTransform(m.position, m.angle);
                break;
            case b2_kinematicBody:
                // Teleported in the game (a car put back on its route): the same here.
                if (b2DistanceSquared(before, b->GetPosition()) > 1e-6f) b->SetTransform(before, angleBefore);
                if (!m.awake) {
                    // Putting a body to sleep zeroes its velocities, and setting a nonzero one
                    // would wake it again, hence the early exit.
                    b->SetAwake(false);
                    break;
                }
                b->SetLinearVelocity(m.velocity);
                b->SetAngularVelocity(m.angularVelocity);
                // Setting a zero velocity does not wake a body, so one that was awake but standing
                // still needs this.
                b->SetAwake(true);
                break;
            case b2_dynamicBody: {
                if (!m.awake) {
                    if (b->IsAwake()) b->SetAwake(false);
                    break;
                }
                // Only distance is tested, squared on both sides (0.0625); the angle is put right
                // along with the position but never triggers it.
                if (b2DistanceSquared(before, b->GetPosition()) > kStray * kStray) {
                    b->SetTransform(before, angleBefore);
                    ++corrections_;
                }
                // Box2D adds force / mass times the step to the speed, then damps it.
                float linear = 1 + step_ * b->GetLinearDamping(), angular = 1 + step_ * b->GetAngularDamping();
                // For 1000 kg, a step of 0.02 s and damping 0.5, going from 9 to 10 m/s takes
                // 50000 * (1.01 * 10 - 9) = 55000 N: the step raises the speed to 10.1, and
                // damping divides it by 1.01 to give 10.
                b2Vec2 force = (b->GetMass() / step_) * (linear * m.velocity - b->GetLinearVelocity());
                float torque = b->GetInertia() / step_ * (angular * m.angularVelocity - b->GetAngularVelocity());
                // Passing true wakes the body, since Box2D ignores a force on a sleeping one.
                // Forces are cleared after each step, so they are worked out anew every time.
                b->ApplyForceToCenter(force, true);
                b->ApplyTorque(torque, true);
                break;
            }
        }
    }
    bare_->Step(step_, kVelocityIterations, kPositionIterations);
}
