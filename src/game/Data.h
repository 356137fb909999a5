#pragma once

#include "platform/Component.h"

// What the game does when a rewarded video has been watched to its end: implemented by the
// rewarded-video store of the menus, which registers itself while it is open.
class RewardedVideoStore {
public:
    virtual ~RewardedVideoStore() = default;
    virtual void WatchVideoCompleted() = 0;
};

// Survives every scene load from its first frame, and hands a completed rewarded video to the
// store that registered itself last; with no store registered it credits the video itself.
class Data : public Component {
public:
    static void RewardedAdWatched();
    static void RegisterStore(RewardedVideoStore* store) { store_ = store; }
    static void UnregisterStore(RewardedVideoStore* store) {
        if (store_ == store) store_ = nullptr;
    }
    static void ResetState() { store_ = nullptr; }

    void Start() override;

private:
    static RewardedVideoStore* store_;
};
