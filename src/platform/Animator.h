#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/Component.h"

// Named boolean parameters that pick a figure's pose (a caller talking or idle, a passenger
// receiving the pizza); the front end draws the pose the parameters describe.
class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value) { parameters_[name] = value; }
    // False for a parameter never set.
    bool GetBool(std::string_view name) const {
        auto it = parameters_.find(name);
        return it != parameters_.end() && it->second;
    }

private:
    std::map<std::string, bool, std::less<>> parameters_;
};
