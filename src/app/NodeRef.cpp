/*
 * Finds nodes from the text a script uses for them. ResolveRef() either asks the engine for a tag
 * or splits the path and tests every node against it from the last segment upwards; finding
 * nothing gives an empty list, not an error.
 */
#include "app/NodeRef.h"

#include "platform/Engine.h"
#include "platform/physics/Collider.h"

namespace {

std::vector<std::string_view> Split(std::string_view ref) {
    std::vector<std::string_view> parts;
    while (true) {
        auto slash = ref.find('/');
        // The parts are views into the caller's text, which must outlive them. "a/b" gives two
        // parts, and an empty text gives one empty part.
        parts.push_back(ref.substr(0, slash));
        if (slash == std::string_view::npos) return parts;
        ref.remove_prefix(slash + 1);
    }
}

bool SegmentMatches(const SceneNode& node, std::string_view segment) {
    if (segment.size() > 1 && segment.front() == '#') {
        // Compared as text, so "#2" matches child 2 but "#02" does not. A lone "#" is treated as a
        // plain name.
        return node.parent() && std::to_string(node.siblingIndex()) == segment.substr(1);
    }
    return node.name() == segment;
}

// The segments, last first, match the node and its ancestors (below the scene root).
bool PathEndsWith(const SceneNode& node, const std::vector<std::string_view>& segments) {
    const SceneNode* at = &node;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        // A node without a parent is a scene root and matches no segment, so a path with more
        // segments than levels below the root fails here.
        if (!at || !at->parent() || !SegmentMatches(*at, *it)) return false;
        at = at->parent();
    }
    return true;
}

}  // namespace

std::vector<SceneNode*> ResolveRef(const Engine& engine, std::string_view ref) {
    std::vector<SceneNode*> found;
    if (ref.starts_with("tag:")) {
        for (SceneNode* n : engine.FindAllWithTag(ref.substr(4))) {
            if (n->GetComponent<Collider>()) found.push_back(n);
        }
        return found;
    }
    std::vector<std::string_view> segments = Split(ref);
    engine.ForEachNode([&](SceneNode& n) {
        if (PathEndsWith(n, segments)) found.push_back(&n);
    });
    return found;
}

std::string DescribeMatches(const std::vector<SceneNode*>& nodes) {
    if (nodes.empty()) return "no node";
    std::string out = "found " + std::to_string(nodes.size()) + ":";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Eight paths keep a failure line readable; the count in front still covers all of them.
        if (i == 8) {
            out += " ...";
            break;
        }
        out += std::string(i ? ", " : " ") + nodes[i]->path() + (nodes[i]->activeInHierarchy() ? " (active)" : " (inactive)");
    }
    return out;
}
