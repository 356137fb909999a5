/*
 * Remembers node lookups by key and repeats one when the count of scene loads has moved on or a
 * held node is gone.
 */
#include "app/HeldRefs.h"

#include <algorithm>

#include "app/NodeRef.h"
#include "platform/Engine.h"

HeldRefs::HeldRefs(Engine& engine) : engine_(engine) {
    sceneLoadedToken_ = engine_.sceneLoaded.Subscribe([this](Scene&) { ++loads_; });
}

// The subscribed callback holds `this`, so it must not outlive the object.
HeldRefs::~HeldRefs() { engine_.sceneLoaded.Unsubscribe(sceneLoadedToken_); }

const std::vector<SceneNode*>& HeldRefs::Resolve(std::string_view ref) {
    return Held(ref, [&] { return ResolveRef(engine_, ref); });
}

const std::vector<SceneNode*>& HeldRefs::Held(std::string_view key, const std::function<std::vector<SceneNode*>()>& find) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    Entry& entry = it->second;
    bool expired = std::any_of(entry.handles.begin(), entry.handles.end(), [](const WeakRef<SceneNode>& h) { return !h; });
    // A new entry has loads -1, which differs from loads_, so its first use searches. An empty
    // result is held too, until the next load.
    if (entry.loads != loads_ || expired) {
        entry.nodes = find();
        entry.handles.assign(entry.nodes.begin(), entry.nodes.end());
        entry.loads = loads_;
    }
    return entry.nodes;
}
