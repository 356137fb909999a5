#include "world/CrashSparks.h"

#include <algorithm>
#include <cmath>

#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/detail/VisualHash.h"

namespace {

constexpr float kHalfWidth = 1.0f, kHalfLength = 2.2f;  // of the car, metres


}  // namespace

void CrashSparks::Awake() { body_ = GetComponent<Rigidbody>(); }

// The car's own controller has set this step's velocity by now (it was attached first).
void CrashSparks::FixedUpdate() {
    if (body_) before_ = body_->velocity();
}

void CrashSparks::OnCollisionEnter(Collision& /*collision*/) {
    if (!body_ || !effects) return;
    Vec3 lost = before_ - body_->velocity();
    lost.y = 0;
    float closing = lost.Length();
    if (closing < kHardCrash) return;
    // The contact lies where the car was heading into what stopped it: the edge of its box
    // in the direction of the velocity it lost.
    Vec3 towards = lost * (1 / closing);
    Vec3 local = node().rotation().Inverse() * towards;
    float reach = std::min(kHalfWidth / std::max(std::abs(local.x), 1e-3f), kHalfLength / std::max(std::abs(local.z), 1e-3f));
    Vec3 at = node().position() + towards * reach;
    at.y = 0;
    ++bursts_;
    for (int i = 0; i < kSparks; ++i) {
        unsigned n = bursts_ * 64u + static_cast<unsigned>(i);
        // Back out of the obstacle, fanned over a half circle.
        float angle = (detail::VisualHash(n) - 0.5f) * 3.1415926f;
        float speed = 4 + 8 * detail::VisualHash(n + 1000u);
        float c = std::cos(angle), s = std::sin(angle);
        Vec3 back{-towards.x * c + towards.z * s, 0, -towards.z * c - towards.x * s};
        effects->AddSpark(at, back * speed);
    }
    effects->Jolt(std::min(kMaxShake, closing * kShakePerSpeed));
}
