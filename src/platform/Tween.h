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
// A new rotate tween on a node replaces the one it has running.
class TweenService {
public:
    using Args = std::map<std::string, double>;

    void RotateTo(SceneNode& node, const Args& args);
    // Advances every tween by a step of game time (once a frame, after Update).
    void Update(double step);
    std::size_t running() const { return tweens_.size(); }

private:
    struct Rotation {
        WeakRef<SceneNode> node;
        Quat from, to;
        bool local;
        double duration, elapsed;
    };
    std::vector<Rotation> tweens_;
};
