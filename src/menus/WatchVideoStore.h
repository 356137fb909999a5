#pragma once

#include "game/Data.h"
#include "game/VideoPacks.h"
#include "platform/Component.h"
#include "platform/ads/EngineAdsClient.h"

class Text;
class SceneNode;

// The rewarded-video store of the main menu: six packs, each paying its coins once its number of
// videos has been watched to the end. Picking a pack asks EngineAds, then AppLovin, for a
// rewarded video; the video's completion comes back through Data::RewardedAdWatched.
class WatchVideoStore : public Component, public RewardedVideoStore {
public:
    // Creation: this store becomes _instance and receives the completed videos.
    void Awake() override;
    // Every opening of the panel shows the packs' progress afresh.
    void OnEnable() override;
    void OnDestroy() override;

    void Init_WatchVideos();
    // Bound to the packs' buttons with their sizes (1, 2, 3, 4, 5 or 10).
    void WatchVideoAd(int a);
    void ShowRewardedAd();
    static void HandleShowResult(EngineAdsShowResult result);
    // Credits one watched video to the pack being watched for, then refreshes the panel and the
    // menu's coin display.
    void WatchVideoCompleted() override;

    // Fields, in declaration order: the packs' progress labels ("3/5").
    Text* watchVideo1 = nullptr;
    Text* watchVideo2 = nullptr;
    Text* watchVideo3 = nullptr;
    Text* watchVideo4 = nullptr;
    Text* watchVideo5 = nullptr;
    Text* watchVideo10 = nullptr;
    // The packs' progress as loaded last; process-wide.
    static int wV1, wV2, wV3, wV4, wV5, wV10;
    static WatchVideoStore* _instance;
    // Said on the panel when no network has a video to show; hidden at every opening.
    SceneNode* noVideoMessage = nullptr;

    static constexpr const char* kNoVideoText = "No video available right now. Try again later.";
    // How long a pack that filled says what it paid ("+150 coins") on its label before the label
    // counts from 0 again, seconds of game time.
    static constexpr double kPaidSeconds = 2.5;
    static void ResetState();

private:
    // The label and the in-memory progress of a pack.
    Text* LabelOf(int videos) const;
    static int* ProgressOf(int videos);
    TimedRoutine SayPaid(VideoPack pack);
};
