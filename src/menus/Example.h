#pragma once

#include "platform/Component.h"

// Two bindable loads of the big example scene: straight through, or held behind a
// press-any-key loading screen.
class Example : public Component {
public:
    void Loadlevel();
    void Loadlevel2();
};
