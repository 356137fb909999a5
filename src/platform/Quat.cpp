#include "platform/Quat.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float WrapDegrees(float d) {
    if (!(d > -360.0f && d < 360.0f)) d = std::fmod(d, 360.0f);  // within a turn fmod returns d itself
    if (d < 0) d += 360.0f;
    // Rounding can turn a tiny negative angle into exactly 360.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    float len = axis.Length();
    if (len == 0) return {};
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    if (d.x == 0 && d.z == 0) return AngleAxis(d.y, {0, 1, 0});  // a heading alone: the common case
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    // Looking straight up or down, heading and roll share one axis: Heading() puts it all in the heading.
    float ex = std::asin(sinX);
    float ez = std::abs(sinX) > 0.9999f ? 0 : std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    return {WrapDegrees(ex / kDegToRad), Heading(), WrapDegrees(ez / kDegToRad)};
}

float Quat::Heading() const {
    float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ey = std::abs(sinX) > 0.9999f ? std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z))
                                        : std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    return WrapDegrees(ey / kDegToRad);
}
