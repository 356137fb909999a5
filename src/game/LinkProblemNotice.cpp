#include "game/LinkProblemNotice.h"

#include "platform/Engine.h"
#include "platform/ui/Text.h"

void LinkProblemNotice::Start() {
    // Only the links pressed while this scene runs: a failure of an earlier scene was shown there.
    seen_ = engine().urlOpener().failures();
    if (line) line->SetActive(false);
}

void LinkProblemNotice::Update() {
    const UrlOpener& opener = engine().urlOpener();
    double now = engine().time().unscaledTime();
    if (opener.failures() != seen_) {
        seen_ = opener.failures();
        if (label) label->text = kPrefix + opener.lastFailure();
        if (line) line->SetActive(true);
        hideAt_ = now + kShowSeconds;
    } else if (hideAt_ >= 0 && now >= hideAt_) {
        hideAt_ = -1;
        if (line) line->SetActive(false);
    }
}
