#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Vec3.h"
#include "platform/WeakRef.h"

class Engine;
class SceneNode;

// What the sandbox ad networks draw, as UI nodes of the persistent scene over every canvas: the
// full-screen test card of the ad showing now, and the banners. Built on first use.
//
//   AdScreen            the card: its network and placement, a close button (btn.CloseAd) that
//                       appears after a few seconds, or for a video a progress bar, a countdown
//                       and a skip button (btn.SkipAd)
//   AdBanners/banner.N  one node per banner on screen
class AdScreen {
public:
    static constexpr int kSortingOrder = 1000;  // above every canvas of the game

    explicit AdScreen(Engine& engine) : engine_(engine) {}

    // Shows the card; the buttons call back when pressed.
    void Open(const std::string& network, const std::string& placement, bool video,
              std::function<void()> onClose, std::function<void()> onSkip);
    void Close();
    bool open() const;
    // How far the ad has run: shows the close button once closable, fills the video's bar.
    void Update(bool closable, float progress, const std::string& countdown);

    // A banner drawn at `anchor` (0..1 of the canvas, also its pivot) with a size in reference
    // pixels; a second call for the same id moves or shows it again.
    void ShowBanner(int id, const std::string& caption, Vec2 anchor, Vec2 size);
    void HideBanner(int id);
    void RemoveBanner(int id);

private:
    SceneNode& Card();
    SceneNode& Banners();

    Engine& engine_;
    WeakRef<SceneNode> card_;
    WeakRef<SceneNode> banners_;
    std::map<int, WeakRef<SceneNode>> bannerNodes_;
    std::function<void()> onClose_, onSkip_;
};
