#pragma once

#include <string>

#include "platform/AudioClip.h"
#include "platform/Component.h"

class SceneNode;
class Text;

// Reveals its label's text letter by letter (a step every 0.05 s of game time) each time the
// label is switched on, with a tick per step; its OK button shows once the text is whole.
class AutoText : public Component {
public:
    AudioClipRef textAudio;  // may be absent
    std::string objectiveText;
    std::string currentTxt;
    SceneNode* okButton = nullptr;

    void Awake() override;
    void OnEnable() override;

private:
    TimedRoutine ShowText();
    Text* label_ = nullptr;
};

// The same reveal without sound or button; it runs only when start() is called.
class AnimatedText : public Component {
public:
    std::string objectiveText;
    std::string currentTxt;

    void Awake() override;
    void start();

private:
    TimedRoutine Reveal();
    Text* label_ = nullptr;
};

// The first `letters` characters of a UTF-8 text, never cutting a character in two.
std::string Utf8Prefix(const std::string& text, std::size_t letters);
std::size_t Utf8Length(const std::string& text);
