#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/WeakRef.h"

class Engine;
class Scene;
class SceneNode;

// Nodes found once and held between frames, for a driver that asks for the same nodes every
// frame: what a key names is looked up again only after a scene has loaded or when one of the
// nodes held for it has been destroyed, instead of walking the scenes each time. Nodes made or
// renamed later in the same scene are not seen, so hold only what a scene's builder makes.
class HeldRefs {
public:
    explicit HeldRefs(Engine& engine);
    ~HeldRefs();
    HeldRefs(const HeldRefs&) = delete;
    HeldRefs& operator=(const HeldRefs&) = delete;

    // The nodes of a script reference (app/NodeRef.h), in the order ResolveRef gives them.
    const std::vector<SceneNode*>& Resolve(std::string_view ref);
    // The nodes `find` returns, held under `key`.
    const std::vector<SceneNode*>& Held(std::string_view key, const std::function<std::vector<SceneNode*>()>& find);

private:
    struct Entry {
        std::vector<WeakRef<SceneNode>> handles;
        std::vector<SceneNode*> nodes;  // the same nodes, while every handle holds
        int loads = -1;                 // the scene loads seen when they were found
    };

    Engine& engine_;
    std::map<std::string, Entry, std::less<>> entries_;
    int loads_ = 0;
    Event<Scene&>::Token sceneLoadedToken_ = 0;
};
