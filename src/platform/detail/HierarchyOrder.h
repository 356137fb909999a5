#pragma once

#include <algorithm>
#include <vector>

class SceneNode;

namespace detail {

// True when `a` comes before `b` in a depth-first walk of the scenes: the active scene before
// the persistent one, a parent before its children, earlier siblings before later ones. The same
// node does not come before itself. This is the order in which the frontend draws, so keeping a
// list in it gives the picture a full walk of the tree would give.
bool ComesBefore(const SceneNode& a, const SceneNode& b);

// True when `node` is `root` or lies under it.
bool IsWithin(const SceneNode& node, const SceneNode& root);

// Items (components, or records about a node) kept in hierarchy order of their nodes as they come
// and go, so that a reader walks the list instead of the tree. NodeOf maps an item to its node.
// Insertion is cheap at the end, which is where a scene's nodes arrive while it loads.
template <class T, class NodeOf>
class HierarchyList {
public:
    // Items of the same node keep the order they were inserted in.
    void Insert(T item) {
        Compact();
        const SceneNode& node = NodeOf{}(item);
        if (items_.empty() || !ComesBefore(node, NodeOf{}(items_.back()))) {
            items_.push_back(item);
            return;
        }
        auto at = std::upper_bound(items_.begin(), items_.end(), node,
                                   [](const SceneNode& n, const T& other) { return ComesBefore(n, NodeOf{}(other)); });
        items_.insert(at, item);
    }
    // Leaves a hole that the next reader closes. The search starts after the last item erased:
    // a scene unloads in hierarchy order, so each item is found at once and nothing is shifted.
    bool Erase(const T& item) {
        std::size_t n = items_.size();
        for (std::size_t step = 0; step < n; ++step) {
            std::size_t i = (nextErase_ + step) % n;
            if (items_[i] != item) continue;
            items_[i] = T{};
            ++holes_;
            nextErase_ = (i + 1) % n;
            return true;
        }
        return false;
    }
    // The subtree under `moved` changed its place in the tree: its items go to their new places.
    void Reorder(const SceneNode& moved) {
        Compact();
        std::vector<T> displaced;
        std::erase_if(items_, [&](const T& item) {
            if (!IsWithin(NodeOf{}(item), moved)) return false;
            displaced.push_back(item);
            return true;
        });
        for (T& item : displaced) Insert(item);
    }
    const std::vector<T>& items() const {
        Compact();
        return items_;
    }

private:
    void Compact() const {
        if (holes_ == 0) return;
        std::erase(items_, T{});
        holes_ = 0;
        nextErase_ = 0;
    }

    // Holes (null items) stand where items were erased until the list is next read or added to.
    mutable std::vector<T> items_;
    mutable std::size_t holes_ = 0;
    mutable std::size_t nextErase_ = 0;
};

}  // namespace detail
