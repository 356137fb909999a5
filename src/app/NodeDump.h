#pragma once

#include <iosfwd>

class SceneNode;

// Prints `node` and every node under it, one line each, indented two blanks a level:
//   NAME (STATE)[ button[, not interactable]][ "TEXT"]
// STATE is "active", "inactive" (switched off itself) or "active, parent inactive" (switched on
// but hidden by an ancestor), so that a script's writer can see which REF a `click` or an
// `active` condition would find. A name that holds blanks is quoted, as a REF must be; a text's
// line breaks show as \n, so that each node stays on one line.
void DumpTree(const SceneNode& node, std::ostream& out);
