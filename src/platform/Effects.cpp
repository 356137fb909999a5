/*
 * Stamps marks, puffs, sparks and jolts with game time, so that fading follows from age and needs
 * no update per frame.
 */
#include "platform/Effects.h"

#include <algorithm>

#include "platform/Engine.h"

double Effects::now() const { return engine().time().time(); }

void Effects::AddMark(Vec3 from, Vec3 to) { marks_.Push({from, to, now()}); }

void Effects::AddPuff(Vec3 at, float seed) { puffs_.Push({at, now(), seed}); }

void Effects::AddSpark(Vec3 at, Vec3 velocity) { sparks_.Push({at, velocity, now()}); }

void Effects::Jolt(float metres) {
    // A second crash while the view still shakes does not calm it.
    joltMetres_ = std::max(metres, jolt());
    // Set only after jolt() has read the old time.
    joltTime_ = now();
}

float Effects::jolt() const {
    if (joltTime_ < 0) return 0;
    // Squared falloff: 0.2 s after a 0.4 m jolt, left is 0.5 and the result 0.1 m.
    double left = 1 - (now() - joltTime_) / kJoltSeconds;
    return left <= 0 ? 0 : joltMetres_ * static_cast<float>(left * left);
}
