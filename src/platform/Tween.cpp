/*
 * Turns nodes over game time: RotateTo and Spin only record what to do, and Update applies it step
 * by step. Both lists keep at most one entry per node, and an entry whose node is gone is dropped
 * in the next Update. Spins are applied before rotate tweens, so on a node with both the tween
 * writes last.
 */
#include "platform/Tween.h"

#include <cmath>

#include "platform/SceneNode.h"

namespace {

// Half the time gives 1 - 2^-5, about 0.97 of the turn. At t = 1 the formula would stop at about
// 0.999, so 1 is returned outright to land on the target.
double EaseOutExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }

Quat Slerp(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation; flipping one takes the shorter way
    // round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    // For nearly equal rotations sin(theta) nears 0 and the division below breaks down, so plain
    // linear weights serve; the result is normalised either way.
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(dot);
        wa = std::sin((1 - t) * theta) / std::sin(theta);
        wb = std::sin(t * theta) / std::sin(theta);
    }
    Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace

void TweenService::RotateTo(SceneNode& node, const Args& args) {
    auto arg = [&](const char* key, double fallback) {
        auto it = args.find(key);
        return it == args.end() ? fallback : it->second;
    };
    bool local = arg("islocal", 1) != 0;
    Quat from = local ? node.localRotation() : node.rotation();
    Vec3 angles = from.EulerAngles();
    Vec3 target{static_cast<float>(arg("x", angles.x)), static_cast<float>(arg("y", angles.y)),
                static_cast<float>(arg("z", angles.z))};
    std::erase_if(tweens_, [&](const Rotation& r) { return r.node.get() == &node; });
    tweens_.push_back({&node, from, Quat::Euler(target), local, std::max(0.0, arg("time", 1)), 0});
}

void TweenService::Spin(SceneNode& node, float degreesPerSecond) {
    std::erase_if(spins_, [&](const Spinning& s) { return s.node.get() == &node; });
    spins_.push_back({&node, degreesPerSecond, node.localEulerAngles().y});
}

void TweenService::Update(double step) {
    std::erase_if(spins_, [](const Spinning& s) { return !s.node.get(); });
    for (Spinning& s : spins_) {
        SceneNode& node = *s.node.get();
        if (!node.activeInHierarchy()) continue;
        s.angle = std::fmod(s.angle + s.degreesPerSecond * static_cast<float>(step), 360.0f);
        node.SetLocalEulerAngles({0, s.angle, 0});
    }
    for (std::size_t i = 0; i < tweens_.size();) {
        Rotation& r = tweens_[i];
        SceneNode* node = r.node.get();
        if (!node) {
            // The next entry slides into index i, so i stays as it is.
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        r.elapsed += step;
        // A duration of 0 finishes in the first Update.
        double t = r.duration > 0 ? std::min(1.0, r.elapsed / r.duration) : 1.0;
        Quat q = Slerp(r.from, r.to, static_cast<float>(EaseOutExpo(t)));
        if (r.local) {
            node->SetLocalRotation(q);
        } else {
            node->SetRotation(q);
        }
        if (t >= 1) {
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}
