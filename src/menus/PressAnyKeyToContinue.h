#pragma once

#include "platform/Component.h"

class Text;

// The label of a held load: hidden until the new scene is loaded and waiting, then the first key
// or tap starts it. Input before that is ignored.
class PressAnyKeyToContinue : public Component {
public:
    void Start() override;
    void Update() override;

    Text* text = nullptr;  // the label on this node, found on the first frame
    bool sceneIsReady = false;

private:
    void Ready();
};
