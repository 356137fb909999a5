#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/detail/HierarchyOrder.h"

class SceneNode;

namespace detail {

// The nodes active in the hierarchy, by tag, each tag's list in hierarchy order (the active
// scene, then the persistent one; depth first), so that a tag search reads a short list instead
// of walking the scenes. The engine keeps it as nodes switch on and off, change their tag and
// move in the tree. Untagged nodes are most of a scene and nobody searches for them: they are
// not listed, and a search for "Untagged" walks the tree instead (kUnindexed says which tag).
class TagIndex {
public:
    static constexpr std::string_view kUnindexed = "Untagged";

    // `node` turned active (or inactive) in the hierarchy, carrying `tag`.
    void Add(SceneNode& node, std::string_view tag);
    void Remove(SceneNode& node, std::string_view tag);
    // An active node's tag changed from `from` to `to`.
    void Retag(SceneNode& node, std::string_view from, std::string_view to);
    // The subtree under `moved` took a new place in the tree.
    void Reorder(const SceneNode& moved);
    // The active nodes with `tag`, in hierarchy order; empty for kUnindexed.
    const std::vector<SceneNode*>& With(std::string_view tag) const;

private:
    struct Self {
        const SceneNode& operator()(const SceneNode* node) const { return *node; }
    };
    using List = HierarchyList<SceneNode*, Self>;

    std::map<std::string, List, std::less<>> lists_;
};

}  // namespace detail
