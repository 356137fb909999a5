#pragma once

#include <string>
#include <string_view>
#include <vector>

class Engine;
class SceneNode;

// Script references to nodes:
//   a name, or names joined by '/' that must match the end of the node's path from its scene root
//   ("levelfailScreen/btn.Restart"); "#K" stands for child K ("_COINSobject/#0");
//   "tag:NAME" means the active nodes with that tag that carry a collider.
// Nodes of the active scene come first, then the persistent ones, each in hierarchy order.
std::vector<SceneNode*> ResolveRef(const Engine& engine, std::string_view ref);

// "found 2: a/b (active), c/b (inactive)", for failure lines.
std::string DescribeMatches(const std::vector<SceneNode*>& nodes);
