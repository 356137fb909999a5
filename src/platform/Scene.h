#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/SceneNode.h"

class Engine;

// A loaded (or loading) scene: a tree of nodes under an unnamed root. A scene is built unlive by
// its builder; the engine then makes it live, which wakes its active nodes in hierarchy order.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // The builder adds the scene's top-level nodes as children of the root.
    SceneNode& root() const { return *root_; }
    bool live() const { return root_->liveRoot_; }
    // A node by a path of names from the root ("pauseScreen/btn.Restart"); null when none.
    SceneNode* Find(std::string_view path) const { return root_->Find(path); }
    // Every node of the scene, depth first in hierarchy order (the root excluded).
    void ForEachNode(const std::function<void(SceneNode&)>& visit) const;
    // The engine's frame count when this scene became the current one. Its components have had
    // their first frame (Start, then one Update) once a frame has ended after it, that is once
    // the engine's frame count is greater; until then its buttons may not work yet.
    std::uint64_t currentSinceFrame() const { return currentSinceFrame_; }

private:
    friend class Engine;
    std::string name_;
    int buildIndex_;
    std::unique_ptr<SceneNode> root_;
    std::uint64_t currentSinceFrame_ = 0;
};

// Builds a scene's nodes under its root.
using SceneBuilder = std::function<void(Scene&)>;
// A template (a prefab): builds one node and its subtree, given that node.
using Template = std::function<void(SceneNode&)>;
