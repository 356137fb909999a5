#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Component.h"

class SceneNode;
class Text;

// The loading scene's word when its load failed: the bar, the label and the tip go, and a card
// says in one sentence why the game cannot go on, gives the builder's whole reason in small
// print (the file and the line, as the log has them), and offers the way back to the main menu.
// Hidden until the loading service reports that its target could not be built.
class LoadFailedNotice : public Component {
public:
    void Update() override;
    // Back to the main menu, through the loading screen as every way there goes.
    void Home();

    // The sentence shown when the builder gave none of its own.
    static constexpr const char* kGenericText = "Part of the game could not be loaded.";
    // Small print longer than this many bytes is cut (the log keeps it whole), so that an odd
    // reason (a word of the city file quoted at length) stays within the card: five lines of its
    // widest letters.
    static constexpr std::size_t kMaxReasonBytes = 180;

    // Configured in the scene set-up.
    SceneNode* panel = nullptr;   // the card, off until a load fails
    Text* message = nullptr;      // the sentence for the player
    Text* reason = nullptr;       // the small print
    std::vector<SceneNode*> loadingParts;  // what shows a load under way, hidden once it failed

private:
    bool shown_ = false;
};
