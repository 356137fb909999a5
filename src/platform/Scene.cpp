/*
 * Creates a scene's unnamed root node and walks the tree beneath it, each parent before its
 * children.
 */
#include "platform/Scene.h"

namespace {

// The child count is read again at each step, so children the callback appends are visited too.
void Visit(SceneNode& node, const std::function<void(SceneNode&)>& visit) {
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        SceneNode& child = node.child(i);
        visit(child);
        Visit(child, visit);
    }
}

}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : name_(std::move(name)), buildIndex_(buildIndex), root_(std::make_unique<SceneNode>(engine, this, "")) {}

Scene::~Scene() = default;

void Scene::ForEachNode(const std::function<void(SceneNode&)>& visit) const { Visit(*root_, visit); }
