#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/WeakRef.h"

class b2Body;
class b2World;
class Collider;
class Component;
struct Collision;
class Engine;
class Rigidbody;
class SceneNode;

// The engine's physics: a Box2D world without gravity in the ground's x-z plane. Bodies and
// shapes come and go with their components.
//
// A step sends the queued Exits (below), syncs teleported nodes into bodies, steps the world
// and moves nodes after their bodies. It then compares the overlaps of the step with those of
// the last one and sends, in this order: Exit for each overlap that ended, Enter for each that
// began, Stay for each that lasts (its first step included). Within each of the three lists,
// events go in the order in which the receiving nodes were made, then the other colliders,
// contacts before triggers: the same order in every run, whatever addresses the allocator
// hands out. An Enter or Stay that an earlier handler of the step made stale (it switched a
// side off) is not sent; the Exit of that overlap follows once the step's events are all sent.
//
// Deactivating or destroying either side of an overlap outside that dispatch queues its Exit.
// Queued Exits are sent at the next of these fixed points: each physics step, after FixedUpdate
// and before the world step; the end of the frame, or of an action run from outside a frame
// (Engine::RunAction), before the deferred destroys; and the tearing down of a node or a
// component, once its subtree is switched off and before any OnDestroy, so that the event can
// still carry the destroyed collider. A zone that an Update or a routine switches off is thus
// heard to end after the frame's LateUpdate, before the frame is drawn.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(double seconds);
    // Sends the queued Exit events, and those their handlers cause, until none is left.
    void SendEndedOverlaps();
    b2World& world() { return *world_; }
    std::size_t bodyCount() const;

    // For Rigidbody and Collider.
    b2Body* CreateBody(SceneNode& node, bool dynamic, bool kinematic);
    void DestroyBody(b2Body* body);
    std::uint32_t Register(Collider& collider);
    void Unregister(Collider& collider);

private:
    friend class Collider;
    friend class Rigidbody;
    class Listener;
    enum class Phase { Enter, Stay, Exit };
    // What a node hears: the receiving node (keyed by its creation serial), the other collider's
    // id and whether it is a trigger event. Ordered by those keys, never by an address.
    struct Relation {
        std::uint64_t receiver;
        std::uint32_t other;
        bool trigger;
        WeakRef<SceneNode> node;  // the receiver; empty once it is destroyed
        auto Key() const { return std::tie(receiver, other, trigger); }
        friend bool operator<(const Relation& a, const Relation& b) { return a.Key() < b.Key(); }
    };
    using Relations = std::vector<Relation>;  // sorted, no key twice

    Relations CurrentRelations() const;
    const Relations& Live();
    bool Holds(const Relation& r);
    void Send(const Relation& r, Phase phase);
    static void Deliver(Component& c, bool trigger, Phase phase, Collider& other, Collision& collision);
    void AddStanding(Collider& collider);
    void RemoveStanding(Collider& collider);
    void SyncIntoBodies();
    void SettleStillBodies();
    void SyncFromBodies();

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::map<std::uint32_t, Collider*> colliders_;
    std::set<std::pair<std::uint32_t, std::uint32_t>> touching_;  // fixture pairs, lower id first
    Relations relations_;  // as of the last events sent
    Relations live_;       // the overlaps that hold now, while changed_ is false
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> standing_;  // the colliders with bodies of their own, by id as in colliders_
    std::uint32_t nextId_ = 1;
    bool changed_ = false;  // an overlap may have ended since live_ was taken
    bool shapesChanged_ = false;  // a shape or body came into the world since the last step
    bool stepping_ = false;
    bool sending_ = false;
};
