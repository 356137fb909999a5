#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// The physics floor of a scene: what its Box2D world costs with nothing of the game round it.
//
// It copies a running world's bodies and shapes into a bare world (no contact listener, no
// nodes, no components), then, step by step as the game plays, records how each body moved:
// the traffic's kinematic bodies with the velocities their movers gave them, the driven taxi with
// the speed it reached. Played back, the bare world moves the same bodies the same way through
// the same city, so the cost of its steps is the least any game round that physics could cost.
//
// Kinematic bodies are moved exactly as the game moved them (their velocities, their sleep and
// any teleport). A dynamic body is driven by the force that gives it the recorded speed at the
// end of the step; contacts may push it off its recorded path a little, and once it strays by
// more than a quarter of a metre it is put back (counted in `corrections()`).
class PhysicsFloor {
public:
    // Copies `world` as it stands now; every Record then follows one step of it.
    PhysicsFloor(b2World& world, float stepSeconds);
    ~PhysicsFloor();
    PhysicsFloor(const PhysicsFloor&) = delete;
    PhysicsFloor& operator=(const PhysicsFloor&) = delete;

    // Notes how every body of `world` moved in the step it has just taken, and which bodies came
    // or went since the last record.
    void Record(b2World& world);
    std::size_t recordedSteps() const { return steps_.size(); }

    // Builds the bare world afresh as the recorded one stood at the start.
    void Rewind();
    // Moves the bare world's bodies as the recorded step `i` did and steps it. Steps are played
    // in order from a Rewind.
    void Play(std::size_t i);
    b2World& world() { return *bare_; }
    int corrections() const { return corrections_; }

private:
    struct Shape;
    struct Body;
    // A body's state after a recorded step.
    struct Motion {
        std::uint32_t body;  // index into bodies_
        b2Vec2 position, velocity;
        float angle, angularVelocity;
        bool awake, enabled;
    };
    struct Step {
        std::vector<std::uint32_t> born, gone;  // bodies that came or went before the step
        std::vector<Motion> motions;
    };
    std::uint32_t Copy(b2Body& body);
    b2Body* Make(const Body& body);

    float step_;
    std::vector<Body> bodies_;
    std::vector<std::uint32_t> start_;  // the bodies at the start, in the order they were made
    std::vector<Step> steps_;
    // The recorded world's live bodies, by address and the first fixture's user data (an id
    // never given twice), so that a body made where a destroyed one was is not taken for it.
    struct Key {
        const b2Body* address;
        std::uintptr_t firstFixture;
        std::uint32_t body;
    };
    std::vector<Key> live_;
    // For Record's look-ups only, never walked (so no order comes from an address); rebuilt
    // once bodies came or went. The rest is Record's scratch, kept to spare allocations.
    std::unordered_map<const b2Body*, std::size_t> known_;
    std::vector<bool> seen_;
    std::vector<b2Body*> fresh_;
    std::vector<std::pair<b2Body*, std::uint32_t>> present_;
    std::unique_ptr<b2World> bare_;
    std::vector<b2Body*> made_;  // the bare world's body for each of bodies_, null when gone
    int corrections_ = 0;
};
