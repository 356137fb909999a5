#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/SceneNode.h"

// For the few places where one scene builder must look up a node that another part of the set-up
// made. A node or component that is not there is a fault of the set-up, not of play: it throws,
// naming the path and where it was looked for, and the scene's load fails with that line.
struct SceneWiringError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The node at `path` below `from`.
SceneNode& FindChecked(SceneNode& from, std::string_view path);

// The component T on the node at `path` below `from`; `what` names T in the message.
template <class T>
T& ComponentAt(SceneNode& from, std::string_view path, std::string_view what) {
    SceneNode& node = FindChecked(from, path);
    if (T* component = node.GetComponent<T>()) return *component;
    throw SceneWiringError("'" + node.path() + "' has no " + std::string(what));
}
