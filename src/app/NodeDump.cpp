/*
 * Writes a node tree as indented text by walking it depth first, each parent before its children.
 * DumpTree() starts the walk at depth 0 and DumpAt() calls itself one level deeper for each child.
 */
#include "app/NodeDump.h"

#include <ostream>
#include <string>

#include "platform/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// In double quotes, with the quotes, backslashes and line breaks inside escaped.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // The backslash is escaped as well, so that a real line break (\n) and a typed backslash
        // followed by n (\\n) stay distinct.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string ShownName(const std::string& name) {
    // An empty name is shown as "" so that the line still has a name to read.
    return name.find_first_of(" \t\"") == std::string::npos && !name.empty() ? name : Quoted(name);
}

void DumpAt(const SceneNode& node, int depth, std::ostream& out) {
    out << std::string(2 * depth, ' ') << ShownName(node.name()) << " (";
    if (node.activeInHierarchy()) {
        out << "active";
    } else if (node.activeSelf()) {
        // Reached when the node is switched on itself but the check above failed, so an ancestor
        // must be off.
        out << "active, parent inactive";
    } else {
        out << "inactive";
    }
    out << ")";
    if (const Button* button = node.GetComponent<Button>()) out << (button->interactable ? " button" : " button, not interactable");
    if (const Text* text = node.GetComponent<Text>()) out << " " << Quoted(text->text);
    out << "\n";
    for (std::size_t i = 0; i < node.childCount(); ++i) DumpAt(node.child(i), depth + 1, out);
}

}  // namespace

void DumpTree(const SceneNode& node, std::ostream& out) { DumpAt(node, 0, out); }
