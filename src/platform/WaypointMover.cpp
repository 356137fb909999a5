#include "platform/WaypointMover.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kAcceleration = 3.5f;   // m/s²
constexpr float kDeceleration = 7.0f;   // m/s²
constexpr float kHeadway = 1.2f;        // seconds of gap kept to the car ahead
constexpr float kStandingGap = 2.5f;    // metres left between standing cars
constexpr float kReserveAhead = 14;     // metres before a junction a mover asks for it
constexpr float kStopLine = 1.5f;       // metres before the junction it waits at
constexpr double kGiveUpWaiting = 8;    // seconds: a mover that waited this long goes anyway
constexpr float kLaneHalfWidth = 1.8f;
constexpr float kCreep = 0.3f;          // m/s below which a car stands

float Wrap(float d, float length) {
    if (length <= 0) return 0;
    d = std::fmod(d, length);
    return d < 0 ? d + length : d;
}

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.z * b.z; }

}  // namespace

// --- WaypointRoute ---

Vec3 WaypointRoute::PointAt(float d) const {
    if (points.empty()) return {};
    d = Wrap(d, length());
    auto it = std::upper_bound(distances.begin(), distances.end(), d);
    std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - distances.begin()) - 1));
    i = std::min(i, points.size() - 1);
    const Vec3& a = points[i];
    const Vec3& b = points[(i + 1) % points.size()];
    float span = distances[i + 1] - distances[i];
    float t = span > 0 ? (d - distances[i]) / span : 0;
    return a + (b - a) * t;
}

Vec3 WaypointRoute::DirectionAt(float d) const {
    Vec3 delta = PointAt(d + 3) - PointAt(d - 1);  // looking a little ahead rounds the corners
    float len = delta.Length();
    return len > 0 ? delta * (1 / len) : Vec3{0, 0, 1};
}

void WaypointRoute::Finish(const std::vector<std::pair<Vec3, float>>& junctionSquares) {
    distances.assign(1, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        distances.push_back(distances.back() + Vec3::Distance(points[i], points[(i + 1) % points.size()]));
    }
    crossings.clear();
    // Walk the loop in half-metre steps and note where it is inside each junction, starting at
    // a point outside them all so that no crossing is split at the loop's end.
    constexpr float kStep = 0.5f;
    auto insideOf = [&](Vec3 p) {
        for (std::size_t j = 0; j < junctionSquares.size(); ++j) {
            auto [centre, half] = junctionSquares[j];
            if (std::abs(p.x - centre.x) < half && std::abs(p.z - centre.z) < half) return static_cast<int>(j);
        }
        return -1;
    };
    float start = 0;
    while (start < length() && insideOf(PointAt(start)) >= 0) start += kStep;
    int current = -1;
    float begin = 0;
    for (float d = start; d <= start + length(); d += kStep) {
        int now = insideOf(PointAt(d));
        if (now == current) continue;
        if (current >= 0) crossings.push_back({Wrap(begin, length()), Wrap(d, length()), current});
        current = now;
        begin = d;
    }
}

// --- WaypointSystem ---

bool WaypointSystem::TryReserve(int junction, WaypointMover& mover, Vec3 exitPoint) {
    auto it = holders_.find(junction);
    if (it != holders_.end() && it->second != &mover) return false;
    for (WaypointMover* other : movers_) {
        if (other != &mover && Vec3::Distance(other->position_, exitPoint) < other->length + 3) return false;
    }
    holders_[junction] = &mover;
    return true;
}

void WaypointSystem::Release(int junction, const WaypointMover& mover) {
    auto it = holders_.find(junction);
    if (it != holders_.end() && it->second == &mover) holders_.erase(it);
}

// --- WaypointMover ---

void WaypointMover::Awake() { body_ = GetComponent<Rigidbody>(); }

void WaypointMover::OnEnable() {
    if (system) system->movers_.push_back(this);
    Place(0, true);
}

void WaypointMover::OnDisable() {
    if (!system) return;
    std::erase(system->movers_, this);
    if (holding_ >= 0) system->Release(holding_, *this);
    holding_ = -1;
}

void WaypointMover::Pause(float delay) {
    paused_ = true;
    resumeAt_ = delay > 0 ? engine().time().time() + delay : -1;
}

void WaypointMover::Resume() {
    paused_ = false;
    resumeAt_ = -1;
}

float WaypointMover::TargetSpeed() {
    const WaypointRoute& path = system->routes[static_cast<std::size_t>(route)];
    float target = maxSpeed;
    Vec3 here = position_, dir = heading_;

    // The car ahead in this lane, whatever its route.
    float lookAhead = speed_ * kHeadway * 2 + length + 12;
    for (const WaypointMover* other : system->movers()) {
        if (other == this) continue;
        Vec3 d = other->position_ - here;
        float ahead = Dot(d, dir);
        float across = std::abs(d.x * dir.z - d.z * dir.x);
        if (ahead <= 0 || ahead > lookAhead || across > kLaneHalfWidth || Dot(other->heading(), dir) < 0.3f) continue;
        float gap = ahead - length - kStandingGap;
        target = std::min(target, std::max(0.0f, gap / kHeadway));
    }

    // The next junction: wait at its line unless it is ours.
    double now = engine().time().time();
    for (const WaypointRoute::Crossing& c : path.crossings) {
        float toBegin = Wrap(c.begin - distance, path.length());
        bool inside = Wrap(distance - c.begin, path.length()) < Wrap(c.end - c.begin, path.length());
        if (inside || toBegin > kReserveAhead) continue;
        if (holding_ == c.junction) break;
        Vec3 exitPoint = path.PointAt(c.end + length);
        bool gaveUp = waitingSince_ >= 0 && now - waitingSince_ > kGiveUpWaiting;
        if (gaveUp || system->TryReserve(c.junction, *this, exitPoint)) {
            holding_ = c.junction;
            waitingSince_ = -1;
        } else {
            if (waitingSince_ < 0) waitingSince_ = now;
            target = std::min(target, std::max(0.0f, (toBegin - kStopLine) * 1.5f));
        }
        break;
    }
    return target < kCreep ? 0 : target;  // standing rather than creeping up
}

void WaypointMover::Place(float advance, bool teleport) {
    if (!system || route < 0 || route >= static_cast<int>(system->routes.size())) return;
    const WaypointRoute& path = system->routes[static_cast<std::size_t>(route)];
    distance = Wrap(distance + advance, path.length());
    Vec3 p = path.PointAt(distance);
    p.y = node().position().y;
    Vec3 dir = path.DirectionAt(distance);
    position_ = p;
    heading_ = dir;
    Quat rot = Quat::Euler({0, std::atan2(dir.x, dir.z) * 57.2957795f, 0});
    if (body_ && body_->isActiveAndEnabled() && !teleport) {
        body_->MovePosition(p, rot);  // a kinematic body pushes what it meets on the way
    } else {
        node().SetPositionAndRotation(p, rot);
    }
}

void WaypointMover::FixedUpdate() {
    if (!system || route < 0 || route >= static_cast<int>(system->routes.size())) return;
    if (paused_ && resumeAt_ >= 0 && engine().time().time() >= resumeAt_) Resume();
    float dt = static_cast<float>(engine().time().fixedDeltaTime());
    float target = (paused_ || !enabled_) ? 0 : TargetSpeed();
    if (paused_ || !enabled_) {
        speed_ = 0;  // it stands where it is
    } else if (speed_ < target) {
        speed_ = std::min(target, speed_ + kAcceleration * dt);
    } else {
        speed_ = std::max(target, speed_ - kDeceleration * dt);
    }
    Place(speed_ * dt, false);

    // Leaving a junction frees it for the next car.
    if (holding_ >= 0) {
        const WaypointRoute& path = system->routes[static_cast<std::size_t>(route)];
        for (const WaypointRoute::Crossing& c : path.crossings) {
            if (c.junction != holding_) continue;
            bool inside = Wrap(distance - c.begin, path.length()) < Wrap(c.end - c.begin, path.length());
            bool approaching = Wrap(c.begin - distance, path.length()) <= kReserveAhead;
            if (!inside && !approaching) {
                system->Release(holding_, *this);
                holding_ = -1;
            }
            break;
        }
    }
}
