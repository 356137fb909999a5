/*
 * Reveals a label's text by writing ever longer prefixes of it, one timed step apart, measured in
 * UTF-8 characters so that no step splits one.
 */
#include "game/AutoText.h"

#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"

namespace {

constexpr double kLetterSeconds = 0.05;

// Continuation bytes look like 10xxxxxx: in "é" (C3 A9), C3 counts and A9 does not.
bool StartsCharacter(unsigned char byte) { return (byte & 0xC0) != 0x80; }

}  // namespace

std::size_t Utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += StartsCharacter(c);
    return n;
}

std::string Utf8Prefix(const std::string& text, std::size_t letters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cuts where the character after the wanted ones begins: for "né!" and 2 letters, that is
        // "!" at byte 3.
        if (StartsCharacter(static_cast<unsigned char>(text[i])) && seen++ == letters) return text.substr(0, i);
    }
    return text;
}

void AutoText::Awake() { label_ = GetComponent<Text>(); }

void AutoText::OnEnable() {
    objectiveText = label_ ? label_->text : "";
    StartRoutine(ShowText(), "ShowText");
}

TimedRoutine AutoText::ShowText() {
    if (okButton) okButton->SetActive(false);
    // Runs from the empty prefix to the whole text, so 3 characters take 4 steps, 0.2 s, before
    // the button shows.
    for (std::size_t i = 0, n = Utf8Length(objectiveText); i <= n; ++i) {
        currentTxt = Utf8Prefix(objectiveText, i);
        if (textAudio) SoundManager::PlayUISound(textAudio);
        if (label_) label_->text = currentTxt;
        co_await WaitSeconds(kLetterSeconds);
    }
    if (okButton) okButton->SetActive(true);
}

void AnimatedText::Awake() { label_ = GetComponent<Text>(); }

void AnimatedText::start() {
    objectiveText = label_ ? label_->text : "";
    StartRoutine(Reveal(), "Reveal");
}

TimedRoutine AnimatedText::Reveal() {
    for (std::size_t i = 0, n = Utf8Length(objectiveText); i <= n; ++i) {
        currentTxt = Utf8Prefix(objectiveText, i);
        if (label_) label_->text = currentTxt;
        co_await WaitSeconds(kLetterSeconds);
    }
}
