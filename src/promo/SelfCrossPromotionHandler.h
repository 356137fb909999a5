#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/TimedRoutine.h"
#include "promo/CrossPromoDescriptor.h"
#include "promo/RoutineWithData.h"

class Button;
class Image;

// Fills the cross-promotion window with one of the publisher's other apps. On its first frame
// it works from the cached descriptor, or downloads one: every app's icon is made sure of on
// disk, one app is picked at random, its icon shown, and both buttons open its store page. A
// newer descriptor, downloaded once a run, replaces the cache and its icons.
//
//   Start -> loadConfig -> updateUI(false) -> [checkForUpdates]
//         -> checkForUpdates -> DownloadJsonDescriptor -> updateMoreAppsPage -> updateUI(force)
class SelfCrossPromotionHandler : public Component {
public:
    // The first-frame step: from the cache if there is one, else a download.
    void Start() override;

    // The descriptor.
    std::optional<CrossPromoDescriptor> parseResponse(std::string_view json, const std::string& source);
    void loadConfig();
    void checkForUpdates();
    TimedRoutine DownloadJsonDescriptor();
    TimedRoutine updateMoreAppsPage(std::string responseJson);

    // The window.
    TimedRoutine updateUI(bool forceReplace);
    // Produces true once app `index`'s icon is stored, false when it could not be fetched.
    TimedRoutine downloadImage(int index, RoutineWithData<bool>::Result result);
    // What a click does: opens the store page of app `id`.
    std::function<void()> getBtnAction(const std::string& id);

    // Configured in the scene set-up.
    bool logOn = false;
    std::string configFileUrl;  // empty: no promotion at all
    std::string platformSuffix = "-Linux";
    std::string storeAddress;  // the app store; a page is <storeAddress>/store/apps/details?id=<id>
    // Opened once an app is on show, closed when the descriptor has none; with no promotion
    // configured, or none to be had, the start screen stays as it was.
    SceneNode* crossPromoWindow = nullptr;
    Image* PromoImage = nullptr;
    Button* PlayBtn = nullptr;
    Button* OkBtn = nullptr;

    // The app chosen by the last window update; empty id while none is.
    std::int32_t randomNumberofApps = 0;
    std::string id;

    std::optional<CrossPromoDescriptor> _currentDesc;
    static bool _updatesChecked;  // a descriptor download has been started in this run
    static void ResetState();

    // Caps on what is downloaded: a descriptor is a few kilobytes, an icon a small picture.
    static constexpr std::size_t kMaxDescriptorBytes = 64 * 1024;
    static constexpr std::size_t kMaxIconBytes = 2 * 1024 * 1024;

private:
    void Info(const std::string& line);
    // The store page of an app id (StorePages::AppDetails).
    std::string StorePage(const std::string& appId) const;
    void SetActions(Button* button, const std::string& appId);
};
