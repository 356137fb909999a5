/*
 * Turns a failed lookup into an exception that names the path and the starting node, so callers
 * get a reference and need no null test.
 */
#include "scenes/detail/CheckedFind.h"

SceneNode& FindChecked(SceneNode& from, std::string_view path) {
    if (SceneNode* node = from.Find(path)) return *node;
    throw SceneWiringError("no node '" + std::string(path) + "' under '" + from.path() + "'");
}
