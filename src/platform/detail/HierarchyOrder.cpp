#include "platform/detail/HierarchyOrder.h"

#include <functional>

#include "platform/Engine.h"
#include "platform/SceneNode.h"

namespace detail {

namespace {

std::size_t DepthOf(const SceneNode& node) {
    std::size_t depth = 0;
    for (const SceneNode* n = node.parent(); n; n = n->parent()) ++depth;
    return depth;
}

// The engine walks the active scene first and the persistent one last.
bool IsPersistentRoot(const SceneNode& root) { return &root.engine().persistentScene().root() == &root; }

}  // namespace

bool ComesBefore(const SceneNode& a, const SceneNode& b) {
    if (&a == &b) return false;
    // Climb to the same depth, then to the two children of the nearest common ancestor.
    const SceneNode *x = &a, *y = &b;
    std::size_t depthX = DepthOf(a), depthY = DepthOf(b);
    for (; depthX > depthY; --depthX) x = x->parent();
    for (; depthY > depthX; --depthY) y = y->parent();
    if (x == y) return x == &a;  // one is the other's ancestor, and a parent comes first
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    if (!x->parent()) {  // the roots of two trees
        bool persistentX = IsPersistentRoot(*x), persistentY = IsPersistentRoot(*y);
        if (persistentX != persistentY) return persistentY;
        return std::less<const SceneNode*>{}(x, y);  // unrelated trees: any fixed order
    }
    return x->siblingIndex() < y->siblingIndex();
}

bool IsWithin(const SceneNode& node, const SceneNode& root) {
    for (const SceneNode* n = &node; n; n = n->parent()) {
        if (n == &root) return true;
    }
    return false;
}

}  // namespace detail
