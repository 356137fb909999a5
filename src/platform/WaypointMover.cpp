#include "platform/WaypointMover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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
constexpr float kClearance = 0.3f;      // metres a car passes an obstacle beside its way by
constexpr float kMoving = 1;            // m/s from which an obstacle is driving, not standing
constexpr float kYieldSeconds = 3;      // how far ahead a driving obstacle claims a junction
constexpr float kNone = std::numeric_limits<float>::infinity();

float Wrap(float d, float length) {
    if (length <= 0) return 0;
    // Within a length either side of zero fmod returns d itself, to the bit; the traffic's
    // distances nearly always are, and fmodf cost a tenth of its step.
    if (!(d > -length && d < length)) d = std::fmod(d, length);
    return d < 0 ? d + length : d;
}

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.z * b.z; }

// The index after i in a loop of n: a compare where `%` would divide, on every lookup.
std::size_t Next(std::size_t i, std::size_t n) { return i + 1 < n ? i + 1 : 0; }

// A convex footprint on the ground: a box, or the part of one within a strip (each of the
// strip's two sides adds at most one corner).
struct Outline {
    std::array<Vec3, 6> points;
    std::size_t size = 0;
};

// The part of `shape` on the side of the line `across == limit` where `keep` holds (one step of
// clipping a convex outline against a half-plane); `across` measures from the line's origin.
template <class Keep>
Outline Clip(const Outline& shape, Vec3 origin, Vec3 normal, float limit, Keep keep) {
    Outline kept;
    for (std::size_t i = 0; i < shape.size; ++i) {
        Vec3 a = shape.points[i], b = shape.points[Next(i, shape.size)];
        float da = Dot(a - origin, normal), db = Dot(b - origin, normal);
        if (keep(da)) kept.points[kept.size++] = a;
        if (keep(da) != keep(db)) {
            kept.points[kept.size++] = a + (b - a) * ((limit - da) / (db - da));
        }
    }
    return kept;
}

// Where a car's front, driving `length` metres from `start` in the direction `along` with
// `halfWidth` either side of its centre line, first meets the box: metres from `start`, 0 when
// the box already reaches in front of it, infinity when the stretch misses it.
float MeetingOnStretch(Vec3 start, Vec3 along, float length, float halfWidth, const Outline& box) {
    Vec3 right{along.z, 0, -along.x};
    Outline strip = Clip(box, start, right, halfWidth, [&](float d) { return d <= halfWidth; });
    strip = Clip(strip, start, right, -halfWidth, [&](float d) { return d >= -halfWidth; });
    if (strip.size == 0) return kNone;
    float nearest = kNone, farthest = -kNone;
    for (std::size_t i = 0; i < strip.size; ++i) {
        float d = Dot(strip.points[i] - start, along);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    if (farthest < 0 || nearest > length) return kNone;  // behind the front, or beyond the stretch
    return std::max(0.0f, nearest);
}

// Follows the route from `from` for `reach` metres, stretch by straight stretch, to where a car
// of `halfWidth` first meets the box.
float MeetingAlong(const WaypointRoute& path, float from, float reach, float halfWidth, const Outline& box) {
    std::size_t n = path.points.size();
    float total = path.length();
    if (n < 2 || total <= 0) return kNone;
    reach = std::min(reach, total);
    float at = Wrap(from, total);
    auto it = std::upper_bound(path.distances.begin(), path.distances.end(), at);
    std::size_t i = std::min(n - 1, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - path.distances.begin()) - 1)));
    float covered = 0;
    for (std::size_t stretches = 0; covered < reach && stretches <= n; ++stretches) {
        float left = path.distances[i + 1] - at;
        if (left > 1e-4f) {
            Vec3 a = path.PointAt(at), b = path.points[Next(i, n)];
            Vec3 along = (b - a) * (1 / left);
            float met = MeetingOnStretch(a, along, std::min(left, reach - covered), halfWidth, box);
            if (met < kNone) return covered + met;
        }
        covered += std::max(0.0f, left);
        i = Next(i, n);
        at = path.distances[i];
    }
    return kNone;
}

}  // namespace

// --- WaypointRoute ---

Vec3 WaypointRoute::PointAt(float d) const {
    std::size_t stretch = points.size();  // none known: a search
    return PointAt(d, stretch);
}

Vec3 WaypointRoute::PointAt(float d, std::size_t& stretch) const {
    if (points.empty()) return {};
    d = Wrap(d, length());
    // The last point at or before d, as a search of the distances finds it (the first and the
    // last stretch take what lies beyond them), walking from the stretch given.
    std::size_t last = points.size() - 1, i = stretch;
    if (i > last || std::isnan(d)) {
        auto it = std::upper_bound(distances.begin(), distances.end(), d);
        i = std::min(last, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - distances.begin()) - 1)));
    } else {
        while (i > 0 && distances[i] > d) --i;
        while (i < last && distances[i + 1] <= d) ++i;
    }
    stretch = i;
    const Vec3& a = points[i];
    const Vec3& b = points[Next(i, points.size())];
    float span = distances[i + 1] - distances[i];
    float t = span > 0 ? (d - distances[i]) / span : 0;
    return a + (b - a) * t;
}

Vec3 WaypointRoute::DirectionAt(float d) const { return DirectionAt(d, points.size()); }

Vec3 WaypointRoute::DirectionAt(float d, std::size_t stretch) const {
    std::size_t behind = stretch;
    Vec3 delta = PointAt(d + 3, stretch) - PointAt(d - 1, behind);  // looking a little ahead rounds the corners
    float len = delta.Length();
    return len > 0 ? delta * (1 / len) : Vec3{0, 0, 1};
}

void WaypointRoute::Finish(const std::vector<std::pair<Vec3, float>>& junctionSquares) {
    distances.assign(1, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        distances.push_back(distances.back() + Vec3::Distance(points[i], points[Next(i, points.size())]));
    }
    crossings.clear();
    // Where each stretch runs inside each junction's square (open: its edges are outside), as
    // the part of the stretch between the lines of the square's sides, in the order of the
    // stretches and, within one, of where they begin. A route that crosses a junction over a
    // corner of its own is inside it over two stretches or more, which are joined below.
    std::vector<Crossing> parts;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec3 a = points[i], b = points[Next(i, points.size())];
        float stretch = distances[i + 1] - distances[i];
        if (!(stretch > 0)) continue;
        std::vector<Crossing> here;
        for (std::size_t j = 0; j < junctionSquares.size(); ++j) {
            Vec3 centre = junctionSquares[j].first;
            float half = junctionSquares[j].second;
            // The fractions of the stretch (0 at a, 1 at b) between the two sides of the square
            // across one axis; a stretch that runs along that axis is wholly between them or not
            // at all.
            auto between = [half](float from, float step, float middle, float& enter, float& leave) {
                if (step == 0) return std::abs(from - middle) < half;
                float t0 = (middle - half - from) / step, t1 = (middle + half - from) / step;
                enter = std::max(enter, std::min(t0, t1));
                leave = std::min(leave, std::max(t0, t1));
                return true;
            };
            float enter = 0, leave = 1;
            if (!between(a.x, b.x - a.x, centre.x, enter, leave) || !between(a.z, b.z - a.z, centre.z, enter, leave)) continue;
            if (!(enter < leave)) continue;
            here.push_back({distances[i] + enter * stretch, distances[i] + leave * stretch, static_cast<int>(j)});
        }
        std::sort(here.begin(), here.end(), [](const Crossing& x, const Crossing& y) { return x.begin < y.begin; });
        for (const Crossing& c : here) {
            // Inside the same junction on from the stretch before: one crossing.
            if (!parts.empty() && parts.back().junction == c.junction && parts.back().end == c.begin) {
                parts.back().end = c.end;
            } else {
                parts.push_back(c);
            }
        }
    }
    // A crossing that runs over the loop's start is one crossing, listed last, from where it
    // begins before the end of the loop to where it ends after its start.
    if (parts.size() > 1 && parts.front().junction == parts.back().junction && parts.front().begin == 0 &&
        parts.back().end == length()) {
        parts.back().end = parts.front().end;
        parts.erase(parts.begin());
    }
    for (Crossing& c : parts) c.end = Wrap(c.end, length());
    crossings = std::move(parts);
}

// --- WaypointSystem ---

void WaypointSystem::AddObstacle(SceneNode& node, Vec3 halfExtents) { obstacles_.push_back({&node, halfExtents}); }

const WaypointSystem::Obstacle& WaypointSystem::Read(Obstacle& o, const SceneNode& node) {
    std::uint64_t stamp = node.poseStamp();
    if (o.read && o.stamp == stamp) return o;
    o.centre = node.position();
    o.forward = node.forward();
    o.right = node.right();
    o.centre.y = o.forward.y = o.right.y = 0;
    o.stamp = stamp;
    o.read = true;
    return o;
}

float WaypointSystem::ObstacleAhead(const WaypointRoute& path, float from, float reach, float halfWidth) const {
    return ObstacleAhead(path, from, reach, halfWidth, path.points.size());  // no stretch known: a search
}

float WaypointSystem::ObstacleAhead(const WaypointRoute& path, float from, float reach, float halfWidth,
                                    std::size_t stretch) const {
    float nearest = kNone;
    Vec3 start = path.PointAt(from, stretch);
    for (Obstacle& o : obstacles_) {
        const SceneNode* n = o.node.get();
        if (!n || !n->activeInHierarchy()) continue;
        const Obstacle& seen = Read(o, *n);
        Vec3 centre = seen.centre, forward = seen.forward, right = seen.right;
        // The way ahead never leaves the circle of `reach` round its start.
        float radius = std::sqrt(o.half.x * o.half.x + o.half.z * o.half.z);
        if (Vec3::Distance(centre, Vec3{start.x, 0, start.z}) > reach + radius + halfWidth) continue;
        Outline box;
        box.size = 4;
        box.points[0] = centre + forward * o.half.z + right * o.half.x;
        box.points[1] = centre + forward * o.half.z - right * o.half.x;
        box.points[2] = centre - forward * o.half.z - right * o.half.x;
        box.points[3] = centre - forward * o.half.z + right * o.half.x;
        nearest = std::min(nearest, MeetingAlong(path, from, reach, halfWidth, box));
    }
    return nearest;
}

bool WaypointSystem::ObstacleCrossing(int junction, const WaypointMover& mover) const {
    if (junction < 0 || static_cast<std::size_t>(junction) >= junctions.size()) return false;
    auto [square, half] = junctions[static_cast<std::size_t>(junction)];
    for (const Obstacle& o : obstacles_) {
        const SceneNode* n = o.node.get();
        if (!n || !n->activeInHierarchy()) continue;
        const Rigidbody* body = n->GetComponent<Rigidbody>();
        Vec3 v = body ? body->velocity() : Vec3{};
        float speed = std::sqrt(v.x * v.x + v.z * v.z);
        if (speed < kMoving) continue;  // a standing one blocks only the way it stands on
        Vec3 p = n->position(), d = p - mover.position_;
        float ahead = Dot(d, mover.heading_), across = std::abs(d.x * mover.heading_.z - d.z * mover.heading_.x);
        if (ahead < 0 && across < kLaneHalfWidth && Dot(v, mover.heading_) > 0.7f * speed) continue;
        // Where it will be over the next seconds, its footprint's reach round each point.
        float reach = half + std::max(o.half.x, o.half.z);
        for (float t = 0; t <= kYieldSeconds; t += 0.25f) {
            Vec3 at = p + v * t;
            if (std::abs(at.x - square.x) < reach && std::abs(at.z - square.z) < reach) return true;
        }
    }
    return false;
}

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

void WaypointSystem::Track(WaypointMover& mover) {
    if (!grid_.covered() && !routes.empty()) {
        // Over the routes, with a cell to spare round them; a car off them still counts.
        Vec3 min = routes.front().points.empty() ? mover.position_ : routes.front().points.front(), max = min;
        for (const WaypointRoute& r : routes) {
            for (Vec3 p : r.points) {
                min = {std::min(min.x, p.x), 0, std::min(min.z, p.z)};
                max = {std::max(max.x, p.x), 0, std::max(max.z, p.z)};
            }
        }
        Vec3 margin{detail::MoverGrid::kCell, 0, detail::MoverGrid::kCell};
        grid_.Cover(min - margin, max + margin);
    }
    mover.cell_ = grid_.Insert(&mover, mover.position_);
    mover.tracked_ = true;
}

void WaypointSystem::Untrack(WaypointMover& mover) {
    grid_.Remove(&mover, mover.cell_);
    mover.tracked_ = false;
}

// --- WaypointMover ---

void WaypointMover::Awake() { body_ = GetComponent<Rigidbody>(); }

void WaypointMover::OnEnable() {
    if (system) system->movers_.push_back(this);
    Place(0, true);
    if (system) system->Track(*this);
}

void WaypointMover::OnDisable() {
    if (!system) return;
    std::erase(system->movers_, this);
    if (tracked_) system->Untrack(*this);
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

    // The car ahead in this lane, whatever its route. It stands within lookAhead along the
    // heading and kLaneHalfWidth across it, so within their sum in x and z (a metre more for the
    // rounding of the heading's length): the cells round the car hold it. The nearest limits
    // the speed, whatever order the cars are met in.
    float lookAhead = speed_ * kHeadway * 2 + length + 12;
    auto consider = [&](const WaypointMover* other) {
        if (other == this) return;
        Vec3 d = other->position_ - here;
        float ahead = Dot(d, dir);
        float across = std::abs(d.x * dir.z - d.z * dir.x);
        if (ahead <= 0 || ahead > lookAhead || across > kLaneHalfWidth || Dot(other->heading(), dir) < 0.3f) return;
        float gap = ahead - length - kStandingGap;
        target = std::min(target, std::max(0.0f, gap / kHeadway));
    };
    // Such a car stands in the strip ahead: within the box round it (a metre more for rounding),
    // a few cells where the square round the car is some 25. For a heading of length h the strip
    // reaches lookAhead / h² along it and kLaneHalfWidth / h² across, in heading units.
    float h2 = dir.x * dir.x + dir.z * dir.z;
    if (h2 > 0.5f) {
        float alongX = lookAhead * dir.x / h2, alongZ = lookAhead * dir.z / h2;
        float wideX = kLaneHalfWidth * std::abs(dir.z) / h2 + 1, wideZ = kLaneHalfWidth * std::abs(dir.x) / h2 + 1;
        Vec3 low{here.x + std::min(0.0f, alongX) - wideX, 0, here.z + std::min(0.0f, alongZ) - wideZ};
        Vec3 high{here.x + std::max(0.0f, alongX) + wideX, 0, here.z + std::max(0.0f, alongZ) + wideZ};
        system->grid_.ForEachWithin(low, high, consider);
    } else {
        system->grid_.ForEachNear(here, lookAhead + kLaneHalfWidth + 1, consider);
    }

    // Whatever else is on the way ahead of the car's front (the player's car, driving, standing
    // or parked, in the lane, across it or crossing at a junction): the same distance.
    float halfWidth = width / 2 + kClearance;
    float toObstacle = system->ObstacleAhead(path, distance + length / 2, lookAhead - length / 2, halfWidth, stretch_);
    target = std::min(target, std::max(0.0f, (toObstacle - kStandingGap) / kHeadway));

    // The next junction: wait at its line unless it is ours.
    double now = engine().time().time();
    for (const WaypointRoute::Crossing& c : path.crossings) {
        float toBegin = Wrap(c.begin - distance, path.length());
        if (toBegin > kReserveAhead) continue;  // most are far: the test below only when near
        bool inside = Wrap(distance - c.begin, path.length()) < Wrap(c.end - c.begin, path.length());
        if (inside) continue;
        if (holding_ == c.junction) break;
        Vec3 exitPoint = path.PointAt(c.end + length);
        // An obstacle on the way through or in the room beyond is waited for however long it
        // stands (a car that went anyway would stand in the junction behind it), and one that
        // drives into the junction is given way to. The time spent waiting for obstacles does
        // not count toward giving up on a mover.
        float through = Wrap(c.end - c.begin, path.length()) + length + kStandingGap;
        bool obstructed = system->ObstacleAhead(path, c.begin, through, halfWidth) < through ||
                          system->ObstacleCrossing(c.junction, *this);
        bool gaveUp = !obstructed && waitingSince_ >= 0 && now - waitingSince_ > kGiveUpWaiting;
        if (!obstructed && (gaveUp || system->TryReserve(c.junction, *this, exitPoint))) {
            holding_ = c.junction;
            waitingSince_ = -1;
        } else {
            if (waitingSince_ < 0 || obstructed) waitingSince_ = now;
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
    Vec3 p = path.PointAt(distance, stretch_);
    p.y = node().position().y;
    Vec3 dir = path.DirectionAt(distance, stretch_);
    if (tracked_) system->grid_.Move(this, cell_, p);
    position_ = p;
    heading_ = dir;
    Quat rot = rotationOf_.Get({dir.x, dir.z}, [](std::array<float, 2> d) {
        return Quat::Euler({0, std::atan2(d[0], d[1]) * 57.2957795f, 0});
    });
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
