#pragma once

#include "platform/Vec3.h"

// A rotation as a unit quaternion. Euler angles are in degrees and applied in the order
// z, then x, then y (roll, pitch, heading); for the top-down world only the heading, a turn
// about y, usually matters.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    static Quat Euler(Vec3 degrees);
    static Quat AngleAxis(float degrees, Vec3 axis);

    Vec3 EulerAngles() const;          // degrees, each in [0, 360)
    float Heading() const;             // EulerAngles().y alone, to the bit, without the other two
    // Inline: physics turns every moving body's pose into its node's frame each step.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {     // rotates v
        Quat r = *this * Quat{v.x, v.y, v.z, 0} * Inverse();
        return {r.x, r.y, r.z};
    }
    Quat Inverse() const { return {-x, -y, -z, w}; }
    bool operator==(const Quat&) const = default;
};
