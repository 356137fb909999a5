#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Quat.h"
#include "platform/WeakRef.h"

class SceneNode;

// Tweens: changes spread over game time. RotateTo turns a node to Euler angles given by name
// ("x", "y", "z" in degrees; the angles not given stay as they are) over "time" seconds
// (default 1), easing out exponentially, in the node's local rotation unless "islocal" is 0.
// A new rotate tween on a node replaces the one it has running. Spin turns a node without end.
class TweenService {
public:
    using Args = std::map<std::string, double>;

    void RotateTo(SceneNode& node, const Args& args);
    // Turns a node about the vertical axis at `degreesPerSecond` of game time, for as long as it
    // lives: only while it is active in the hierarchy, going on from where it stood when it shows
    // again (a car on a showroom's turntable). A new spin of a node replaces its old one.
    void Spin(SceneNode& node, float degreesPerSecond);
    // Advances every tween by a step of game time (once a frame, after Update).
    void Update(double step);
    // Rotate tweens under way (spins not counted: they never end).
    std::size_t running() const { return tweens_.size(); }

private:
    struct Spinning {
        WeakRef<SceneNode> node;
        float degreesPerSecond;
        float angle;  // degrees about the vertical axis, in [0, 360)
    };
    std::vector<Spinning> spins_;

    struct Rotation {
        WeakRef<SceneNode> node;
        Quat from, to;
        bool local;
        double duration, elapsed;
    };
    std::vector<Rotation> tweens_;
};
