#include "menus/LoadFailedNotice.h"

#include "platform/LoadingScreen.h"
#include "platform/SceneNode.h"
#include "platform/ui/Text.h"

namespace {

// At most `bytes` bytes of `text`, cut at a character's start (never inside a UTF-8 sequence)
// and marked with an ellipsis when anything was cut.
std::string Shortened(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "\u2026";
}

}  // namespace

void LoadFailedNotice::Update() {
    if (shown_) return;
    const SceneLoadFailure* failure = LoadingScreen::Failure();
    if (!failure) return;
    shown_ = true;
    for (SceneNode* part : loadingParts) SetActiveIfPresent(part, false);
    if (message) message->text = failure->forPlayer.empty() ? kGenericText : failure->forPlayer;
    if (reason) reason->text = Shortened(failure->reason, kMaxReasonBytes);
    SetActiveIfPresent(panel, true);
}

void LoadFailedNotice::Home() { LoadingScreen::Load("_MainMenu", false, "LoadScreen"); }
