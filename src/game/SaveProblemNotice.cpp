#include "game/SaveProblemNotice.h"

#include "platform/Engine.h"
#include "platform/ui/Text.h"

void SaveProblemNotice::Refresh() {
    std::string why = engine().prefs().saveProblem();
    // A frame with nothing new touches nothing, so a normal run changes no node.
    if (refreshed_ && why == shown_) return;
    refreshed_ = true;
    shown_ = why;
    if (label && !why.empty()) label->text = kPrefix + why;
    if (line) line->SetActive(!why.empty());
}
