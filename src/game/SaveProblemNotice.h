#pragma once

#include <string>

#include "platform/Component.h"

class SceneNode;
class Text;

// A short line on the canvas, "Progress cannot be saved: <why>", shown while the prefs cannot be
// written (a full or read-only disk, a data folder that is a file, another pizzacab holding it)
// and gone as soon as a write succeeds. The store logs the whole reason once; this only shows
// the few words a player can act on. It sits on a node that stays active, so it keeps watching
// while the line is off.
class SaveProblemNotice : public Component {
public:
    static constexpr const char* kPrefix = "Progress cannot be saved: ";

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

    SceneNode* line = nullptr;  // switched on while there is a problem
    Text* label = nullptr;

private:
    void Refresh();

    std::string shown_;
    bool refreshed_ = false;
};
