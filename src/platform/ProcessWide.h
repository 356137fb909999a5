#pragma once

// The game's process-wide state (its statics) starts at its initial values with each Engine, so
// that every engine a test creates is a fresh run of the program. A layer that owns such state
// registers a reset function once, from a static object in its source file:
//
//     static ProcessWide::Registration resetConstants(&GameConstants::Reset);
class ProcessWide {
public:
    using Reset = void (*)();

    struct Registration {
        explicit Registration(Reset reset) { Register(reset); }
    };

    static void Register(Reset reset);
    // Runs every registered reset, in the order of registration.
    static void ResetAll();
};
