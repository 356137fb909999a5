#include "world/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "platform/Engine.h"
#include "platform/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/ZoneModel.h"

namespace {

constexpr float kLookAhead = 7;       // metres of the path the car steers at
constexpr float kCourseLookAhead = 10;  // through a test's cones, measured along the line
constexpr float kCourseSpeed = 3;      // m/s through a test's cones
constexpr float kCornerSpeed = 5.5f;  // m/s through a turn
constexpr float kParkedWithin = 1.2f; // metres from the parking pose to stand still
constexpr float kTrafficGap = 7;      // metres, centre to centre, the car stops behind traffic
// Metres, centre to centre, closer than which traffic ahead is touching the car or nearly: from
// 3.2 (a crossing car against the nose) to 4.4 (one car behind the other), with room to part.
constexpr float kBackOffWithin = 5.5f;
// Getting unstuck. The car makes progress when it gets kProgressMetres from where it made its
// last; short of its bay it waits this many seconds of game time without any before it backs out:
// pressed against something, or facing a traffic car that waits for it, a few; queued behind
// traffic driving its way, longer than a traffic car's 15 s hold, as such a queue moves on.
constexpr float kProgressMetres = 2;
constexpr double kStuckSeconds = 4;
constexpr double kQueuedSeconds = 25;
// The backing out lasts this long, or until the car is this far back (a car's length and a bit,
// room to turn out of the lane), or until a traffic car stands this close behind (centre to
// centre: a metre between bumpers). Back-outs tried within kSameSpotMetres of the last one swap
// the steering lock, as a driver tries the other way out.
constexpr double kBackOutSeconds = 3;
constexpr float kBackOutMetres = 6;
constexpr float kBehindWithin = 5.5f;
constexpr float kSameSpotMetres = 12;

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.z * b.z; }
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
Vec3 Unit(Vec3 v) {
    float l = std::sqrt(v.x * v.x + v.z * v.z);
    return l > 0 ? Vec3{v.x / l, 0, v.z / l} : Vec3{0, 0, 1};
}

std::size_t Nearest(const std::vector<float>& lines, float v) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (std::abs(lines[i] - v) < std::abs(lines[best] - v)) best = i;
    }
    return best;
}

}  // namespace

void Autopilot::Awake() { controller_ = GetComponent<VehicleController>(); }

void Autopilot::OnDisable() {
    if (controller_) controller_->autopilot.reset();
}

SceneNode* Autopilot::FindTarget() const {
    Vec3 here = node().position();
    for (const char* tag : {"ReachPoint", "Customer"}) {
        SceneNode* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (SceneNode* n : engine().FindAllWithTag(tag)) {
            if (!n->GetComponent<Collider>() || !FindPart(*n, ZonePart::ParkingPose)) continue;  // zones only
            float d = Vec3::Distance(n->position(), here);
            if (d < bestDistance) {
                bestDistance = d;
                best = n;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

// Junction to junction along the grid, from the junction ahead of the car to the one before the
// target's pose (so that the car arrives heading with the traffic), each leg in the right lane.
std::vector<Vec3> Autopilot::StreetRoute(Vec3 from, Vec3 heading, Vec3 to, Vec3 toHeading) const {
    const auto& xs = grid.xs;
    const auto& zs = grid.zs;
    if (xs.empty() || zs.empty()) return {to};
    auto junctionAhead = [&](Vec3 p, Vec3 dir, bool ahead) {
        // On an east-west street when heading mostly along x, else on a north-south one.
        std::size_t i = Nearest(xs, p.x), j = Nearest(zs, p.z);
        float sign = ahead ? 1.0f : -1.0f;
        if (std::abs(dir.x) > std::abs(dir.z)) {
            i = 0;
            float best = std::numeric_limits<float>::max();
            for (std::size_t k = 0; k < xs.size(); ++k) {
                float along = (xs[k] - p.x) * (dir.x > 0 ? 1 : -1) * sign;
                if (along > 2 && along < best) best = along, i = k;
            }
        } else {
            j = 0;
            float best = std::numeric_limits<float>::max();
            for (std::size_t k = 0; k < zs.size(); ++k) {
                float along = (zs[k] - p.z) * (dir.z > 0 ? 1 : -1) * sign;
                if (along > 2 && along < best) best = along, j = k;
            }
        }
        return std::pair{i, j};
    };
    auto [si, sj] = junctionAhead(from, heading, true);
    auto [gi, gj] = junctionAhead(to, toHeading, false);

    // Breadth-first over (junction, direction of arrival), never turning back: the car cannot
    // turn on the spot, and the last leg must leave the goal junction toward the target.
    int w = static_cast<int>(xs.size()), h = static_cast<int>(zs.size());
    const int moves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // east, west, south, north (grid indices)
    auto dirIndex = [](Vec3 d) { return std::abs(d.x) > std::abs(d.z) ? (d.x > 0 ? 0 : 1) : (d.z > 0 ? 3 : 2); };
    auto reverse = [](int d) { return d ^ 1; };
    int startDir = dirIndex(heading), finalDir = dirIndex(toHeading);
    int start = (static_cast<int>(sj) * w + static_cast<int>(si)) * 4 + startDir;
    int goalNode = static_cast<int>(gj) * w + static_cast<int>(gi);
    std::vector<int> prev(static_cast<std::size_t>(w * h * 4), -1);
    std::queue<int> open;
    prev[static_cast<std::size_t>(start)] = start;
    open.push(start);
    int found = -1;
    while (!open.empty()) {
        int state = open.front();
        open.pop();
        int at = state / 4, dir = state % 4;
        if (at == goalNode && dir != reverse(finalDir)) {
            found = state;
            break;
        }
        int ax = at % w, az = at / w;
        for (int d = 0; d < 4; ++d) {
            if (d == reverse(dir)) continue;
            int nx = ax + moves[d][0], nz = az + moves[d][1];
            if (nx < 0 || nz < 0 || nx >= w || nz >= h) continue;
            int next = (nz * w + nx) * 4 + d;
            if (prev[static_cast<std::size_t>(next)] >= 0) continue;
            prev[static_cast<std::size_t>(next)] = state;
            open.push(next);
        }
    }
    std::vector<Vec3> junctions;
    for (int state = found; state >= 0; state = prev[static_cast<std::size_t>(state)]) {
        int at = state / 4;
        junctions.push_back({xs[static_cast<std::size_t>(at % w)], 0, zs[static_cast<std::size_t>(at / w)]});
        if (state == start) break;
    }
    std::reverse(junctions.begin(), junctions.end());

    // Shift each leg into the right-hand lane; corners where two shifted legs meet.
    std::vector<Vec3> route;
    std::vector<Vec3> stops = junctions;
    stops.push_back(to);
    auto rightOf = [](Vec3 a, Vec3 b) {
        Vec3 d = Unit(b - a);
        return Vec3{d.z, 0, -d.x};
    };
    for (std::size_t k = 0; k < stops.size(); ++k) {
        Vec3 a = k == 0 ? from : stops[k - 1], b = stops[k];
        if (k + 1 == stops.size()) {
            route.push_back(b);
            break;
        }
        // Where the right-hand lanes of the leg in and the leg out cross.
        Vec3 in = rightOf(a, b), out = rightOf(b, stops[k + 1]);
        bool straight = Dot(in, out) > 0.5f;
        route.push_back(straight ? b + in * grid.lane : b + (in + out) * grid.lane);
    }
    return route;
}

void Autopilot::Plan(SceneNode& target) {
    target_ = &target;
    next_ = 0;
    startPoint_ = node().position();
    SceneNode& pose = PartOf(target, ZonePart::ParkingPose);
    if (target.parent()) {
        if (auto* course = target.parent()->GetComponent<CoursePath>()) {
            path_.clear();
            Vec3 here = node().position();
            std::size_t first = 0;
            for (std::size_t i = 0; i < course->points.size(); ++i) {
                if (Vec3::Distance(course->points[i], here) < Vec3::Distance(course->points[first], here)) first = i;
            }
            for (std::size_t i = first + 1; i < course->points.size(); ++i) path_.push_back(course->points[i]);
            path_.push_back(pose.position());
            return;
        }
    }
    path_ = StreetRoute(node().position(), node().forward(), pose.position(), pose.forward());
}

float Autopilot::plannedMetres() const {
    float metres = 0;
    Vec3 from = Flat(startPoint_);
    for (const Vec3& point : path_) {
        metres += Vec3::Distance(from, Flat(point));
        from = Flat(point);
    }
    return metres;
}

// The point `distance` metres along the path beyond the point of it nearest to the car.
Vec3 Autopilot::AimAlong(Vec3 here, float distance) const {
    std::size_t best = 0;
    float bestT = 0, bestD = std::numeric_limits<float>::max();
    Vec3 previous = Flat(startPoint_);
    for (std::size_t i = 0; i < path_.size(); ++i) {
        Vec3 a = i == 0 ? previous : Flat(path_[i - 1]), b = Flat(path_[i]);
        Vec3 ab = b - a;
        float len2 = Dot(ab, ab);
        float t = len2 > 0 ? std::clamp(Dot(here - a, ab) / len2, 0.0f, 1.0f) : 0;
        float d = Vec3::Distance(here, a + ab * t);
        if (d < bestD) bestD = d, best = i, bestT = t;
    }
    Vec3 a = best == 0 ? previous : Flat(path_[best - 1]);
    Vec3 at = a + (Flat(path_[best]) - a) * bestT;
    for (std::size_t i = best; i < path_.size(); ++i) {
        Vec3 b = Flat(path_[i]);
        float left = Vec3::Distance(at, b);
        if (left >= distance) return at + (b - at) * (distance / left);
        distance -= left;
        at = b;
    }
    return Flat(path_.back());
}

void Autopilot::ForgetProgress(Vec3 here) {
    progressAt_ = here;
    sinceProgress_ = 0;
    backOutLeft_ = 0;
}

bool Autopilot::Stuck(Vec3 here, float steer, double patience) {
    if (Vec3::Distance(here, progressAt_) >= kProgressMetres) {
        progressAt_ = here;
        sinceProgress_ = 0;
        return false;
    }
    sinceProgress_ += engine().time().fixedDeltaTime();
    if (sinceProgress_ < patience) return false;
    // Backing out with the wheels turned against the way it wants to go swings the nose toward
    // it; a second try at the same spot takes the other lock.
    backOuts_ = Vec3::Distance(here, backOutFrom_) < kSameSpotMetres ? backOuts_ + 1 : 0;
    backOutFrom_ = here;
    backOutLeft_ = kBackOutSeconds;
    backOutSteer_ = (steer > 0 ? -1.0f : 1.0f) * (backOuts_ % 2 ? -1.0f : 1.0f);
    return true;
}

bool Autopilot::BackOut(Vec3 here, bool trafficBehind, SceneNode& target, VehicleController::Commands& c) {
    backOutLeft_ -= engine().time().fixedDeltaTime();
    if (backOutLeft_ > 0 && !trafficBehind && Vec3::Distance(here, backOutFrom_) < kBackOutMetres) {
        c.throttle = -1;
        c.steer = backOutSteer_;
        return true;
    }
    Plan(target);  // from where it stands now, the way it faces now
    ForgetProgress(here);
    return false;
}

void Autopilot::FixedUpdate() {
    if (!on || !controller_) {
        if (controller_) controller_->autopilot.reset();
        return;
    }
    Rigidbody* body = GetComponent<Rigidbody>();
    VehicleController::Commands c;
    Vec3 here = Flat(node().position()), forward = Unit(node().forward());
    bool controlsHidden = controls && !controls->activeInHierarchy();  // a phone call, a sequence
    if (!body || body->isKinematic() || body->drag() > 100 || controlsHidden) {
        ForgetProgress(here);  // held still by the game: that is no getting stuck
        controller_->autopilot = c;
        return;
    }
    SceneNode* target = FindTarget();
    if (!target) {
        ForgetProgress(here);
        controller_->autopilot = VehicleController::Commands{0, 0, true};  // nothing to do: stand
        return;
    }
    // Planned only for a new target, or for one that moved since (a passenger on board sent to
    // another place while the taxi drives): a plan made mid-turn would head the wrong way.
    Vec3 parking = Flat(PartOf(*target, ZonePart::ParkingPose).position());
    if (target != target_.get() || Vec3::Distance(Flat(path_.back()), parking) > kParkedWithin) Plan(*target);

    float speed = controller_->speed();
    // A point counts as reached when the car is near it or has gone past it along the path, beyond
    // it on the leg that leads into it. Not by the car's heading: at a corner the point after it
    // lies square to the street, and a car a few degrees off straight would count it as passed
    // and head across the block for the point after. Through cones the car looks less far ahead,
    // so that it does not cut the corners.
    bool course = target->parent() && target->parent()->GetComponent<CoursePath>();
    float lookAhead = course ? kCourseLookAhead : kLookAhead;
    while (next_ + 1 < path_.size()) {
        Vec3 point = Flat(path_[next_]);
        Vec3 legStart = next_ == 0 ? Flat(startPoint_) : Flat(path_[next_ - 1]);
        bool passed = Dot(here - point, point - legStart) > 0;
        if (Vec3::Distance(here, point) >= lookAhead && !passed) break;
        ++next_;
    }
    Vec3 aim = Flat(path_[std::min(next_, path_.size() - 1)]);
    if (course) aim = AimAlong(here, lookAhead);
    Vec3 toAim = aim - here;
    float angle = std::atan2(toAim.x * forward.z - toAim.z * forward.x, Dot(toAim, forward));  // + to the right
    c.steer = std::clamp(angle / 0.5f, -1.0f, 1.0f);

    float toPark = Vec3::Distance(here, parking);
    float want = course ? kCourseSpeed : cruise;
    if (std::abs(angle) > 0.35f) want = std::min(want, kCornerSpeed);
    if (next_ + 1 >= path_.size()) want = std::min(want, std::max(0.0f, toPark - kParkedWithin) * 0.9f + 0.5f);
    if (toPark < kParkedWithin) want = 0;

    // Traffic ahead in the lane: stop behind it. A traffic car stands while it is pressed against
    // the car (one that drove into its nose, or through it while it stood parked), so waiting
    // behind one that close would wait for ever, each for the other: back away until they part.
    // A traffic car coming the other way does not part from a car that waits for it (traffic
    // keeps its distance from the player's car whichever way it faces), so it is waited for no
    // longer than anything else that blocks the way.
    bool backOff = false, queued = false, oncoming = false, behind = false;
    for (SceneNode* car : engine().FindAllWithTag("Traffic")) {
        Vec3 d = Flat(car->position()) - here;
        float ahead = Dot(d, forward), across = std::abs(d.x * forward.z - d.z * forward.x);
        if (ahead > 0 && ahead < 9 + speed && across < 2.6f) {
            want = std::min(want, std::max(0.0f, ahead - kTrafficGap));
            backOff = backOff || ahead < kBackOffWithin;
            bool sameWay = Dot(Unit(car->forward()), forward) > 0.3f;
            queued = queued || sameWay;
            oncoming = oncoming || !sameWay;
        }
        behind = behind || (ahead < 0 && ahead > -kBehindWithin && across < 2.6f);
    }

    if (backOutLeft_ > 0 && BackOut(here, behind, *target, c)) {
        controller_->autopilot = c;
        return;
    }
    if (toPark < kParkedWithin) {
        ForgetProgress(here);  // standing in the bay until the parking completes
    } else if (Stuck(here, c.steer, queued && !oncoming ? kQueuedSeconds : kStuckSeconds) &&
               BackOut(here, behind, *target, c)) {
        controller_->autopilot = c;
        return;
    }

    if (backOff) {
        c.steer = 0;  // straight back, clear of the car it touches
        c.throttle = speed > 0.3f ? -1.0f : -0.5f;
    } else if (want < 0.2f) {
        c.throttle = speed > 0.3f ? -1.0f : 0.0f;
        c.handbrake = speed <= 0.3f;
    } else if (speed < want - 0.5f) {
        c.throttle = 1;
    } else if (speed > want + 1.0f) {
        c.throttle = speed > 0.5f ? -0.6f : 0.0f;
    } else {
        c.throttle = 0.25f;
    }
    controller_->autopilot = c;
}
