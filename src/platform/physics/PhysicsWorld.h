#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

class b2Body;
class b2World;
class Collider;
class Component;
struct Collision;
class Engine;
class Rigidbody;
class SceneNode;

// The engine's physics: a Box2D world without gravity in the ground's x-z plane. Bodies and
// shapes come and go with their components. A step syncs teleported nodes into bodies, steps the
// world, moves nodes after their bodies, then sends the events of the step: Enter for overlaps
// and contacts that began, Stay for every one that lasts, Exit for those that ended.
// Deactivating or destroying either side ends an overlap at once and its Exit is sent then.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(double seconds);
    b2World& world() { return *world_; }
    std::size_t bodyCount() const;

    // For Rigidbody and Collider.
    b2Body* CreateBody(SceneNode& node, bool dynamic, bool kinematic);
    void DestroyBody(b2Body* body);
    std::uint32_t Register(Collider& collider);
    void Unregister(Collider& collider);
    // Sends the Exit events of overlaps that ended outside a step (a side was switched off).
    void SendEndedOverlaps();

private:
    friend class Rigidbody;
    class Listener;
    // What a node hears: (receiving node, other collider id, trigger or contact).
    using Relation = std::tuple<SceneNode*, std::uint32_t, bool>;

    std::set<Relation> CurrentRelations() const;
    void Send(const Relation& r, int phase);  // 0 Enter, 1 Stay, 2 Exit
    static void Deliver(Component& c, bool trigger, int phase, Collider& other, Collision& collision);
    void SyncIntoBodies();
    void SyncFromBodies();

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::map<std::uint32_t, Collider*> colliders_;
    std::set<std::pair<std::uint32_t, std::uint32_t>> touching_;  // fixture pairs, lower id first
    std::set<Relation> relations_;                              // as of the last events sent
    std::vector<Rigidbody*> bodies_;
    std::uint32_t nextId_ = 1;
    bool stepping_ = false;
    bool sending_ = false;
};
