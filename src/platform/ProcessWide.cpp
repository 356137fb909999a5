#include "platform/ProcessWide.h"

#include <vector>

namespace {

std::vector<ProcessWide::Reset>& Resets() {
    static std::vector<ProcessWide::Reset> resets;  // built on first use, whatever the static init order
    return resets;
}

}  // namespace

void ProcessWide::Register(Reset reset) { Resets().push_back(reset); }

void ProcessWide::ResetAll() {
    for (Reset reset : Resets()) reset();
}
