#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

class SceneNode;
class Text;

// The HUD line that says where the passenger or the pizza on board is going and how far it is
// ("Bank Square Street 2 · 240 m"), in free roam, career and missions. It names the nearest open
// drop-off zone by its figure's map label and measures straight from the taxi, every frame. It
// hides when nothing is on board, while the driving controls are hidden (the boarding and
// alighting sequences, the phone call) and while any of the modal screens shows.
class DestinationGuide : public Component {
public:
    // "Neo Street · 240 m": the distance in metres, to the nearest 10.
    static std::string Describe(const std::string& name, float metres);

    void Update() override;

    SceneNode* display = nullptr;           // the panel holding `label`, shown and hidden as a whole
    Text* label = nullptr;
    SceneNode* controls = nullptr;          // the driving controls
    std::vector<SceneNode*> hideWhile;      // screens that cover the game: pause, level end, hints, ...

private:
    bool Covered() const;
};
