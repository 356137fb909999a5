/*
 * Files nodes in one ordered list per tag, created on the tag's first Add and kept once emptied;
 * Remove searches only the list of the tag it is given.
 */
#include "platform/detail/TagIndex.h"

#include "platform/SceneNode.h"

namespace detail {

void TagIndex::Add(SceneNode& node, std::string_view tag) {
    if (tag == kUnindexed) return;
    auto it = lists_.find(tag);
    if (it == lists_.end()) it = lists_.emplace(std::string(tag), List{}).first;
    it->second.Insert(&node);
}

void TagIndex::Remove(SceneNode& node, std::string_view tag) {
    if (tag == kUnindexed) return;
    if (auto it = lists_.find(tag); it != lists_.end()) it->second.Erase(&node);
}

void TagIndex::Retag(SceneNode& node, std::string_view from, std::string_view to) {
    if (from == to) return;
    // From "Untagged" to "Car", Remove does nothing and only Add acts.
    Remove(node, from);
    Add(node, to);
}

void TagIndex::Reorder(const SceneNode& moved) {
    for (auto& [tag, list] : lists_) list.Reorder(moved);
}

const std::vector<SceneNode*>& TagIndex::With(std::string_view tag) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<SceneNode*> kNone;
    auto it = lists_.find(tag);
    return it == lists_.end() ? kNone : it->second.items();
}

}  // namespace detail
