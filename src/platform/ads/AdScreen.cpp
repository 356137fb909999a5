/*
 * Draws the sandbox ads as UI nodes under the root of the persistent scene: one full-screen card,
 * reused by successive ads, and a node per banner id. Open fills the card and stores the two
 * handlers, Update refreshes it while it is active, and Close hides it and drops the handlers. The
 * nodes are held through weak references, so the card or a banner that has gone is built again at
 * the next Open or ShowBanner. The card sorts one step above the banners and covers them.
 */
#include "platform/ads/AdScreen.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {

constexpr Color kBackdrop{0.06f, 0.07f, 0.1f, 1};
constexpr Color kCard{0.16f, 0.19f, 0.27f, 1};
constexpr Color kAccent{0.35f, 0.75f, 1, 1};
constexpr Color kTrack{0.08f, 0.09f, 0.12f, 1};
constexpr Color kButton{0.92f, 0.93f, 0.95f, 1};
constexpr Color kButtonInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kBanner{0.97f, 0.97f, 0.99f, 1};

SceneNode& Box(SceneNode& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size, Color color) {
    SceneNode& node = parent.AddChild(name);
    node.AddComponent<UiRect>(anchor, at, size);
    node.AddComponent<Image>(color);
    return node;
}

SceneNode& Label(SceneNode& parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size, int fontSize,
                 Color color = {1, 1, 1, 1}) {
    SceneNode& node = parent.AddChild(name);
    node.AddComponent<UiRect>(Vec2{0.5f, 0.5f}, at, size);
    node.AddComponent<Text>(text, fontSize, color);
    return node;
}

// Keeps a reference to target, not a copy, so the std::function must outlive the button. Card
// passes the members onClose_ and onSkip_, which Open refills for each ad while the button stays
// the same.
SceneNode& AdButton(SceneNode& parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 at,
                    std::function<void()>& target, ButtonRole role) {
    SceneNode& node = Box(parent, name, anchor, at, {180, 60}, kButton);
    Button& button = node.AddComponent<Button>();
    button.role = role;
    // The keys' highlight moves to Close as it shows, once the ad may be closed.
    button.mainAction = role == ButtonRole::CloseAd;
    // The target is read when pressed, so that each ad's own handler runs.
    button.AddListener([&target] {
        // Calls a copy, because the handler may lead to Close, which clears target while the call
        // is still running. An empty target makes the press do nothing.
        if (auto f = target) f();
    });
    Label(node, "caption", caption, {0, 0}, {180, 60}, 26, kButtonInk);
    return node;
}

}  // namespace

// Builds the card the first time, or again if its node has gone, and otherwise returns the
// existing one. The child names given here are the ones Open and Update look up without a null
// check, so rename them in all three places.
SceneNode& AdScreen::Card() {
    if (SceneNode* card = card_.get()) return *card;
    SceneNode& card = engine_.persistentScene().root().AddChild("AdScreen");
    // Stays inactive until Open has filled in the texts; open() reports this same flag.
    card.SetActive(false);
    card.AddComponent<Canvas>().sortingOrder = kSortingOrder + 1;
    // Covers the whole screen and takes every tap, so nothing beneath is seen or pressed.
    Box(card, "adBackdrop", {0.5f, 0.5f}, {0, 0}, {1280, 720}, kBackdrop);
    SceneNode& panel = Box(card, "adCard", {0.5f, 0.5f}, {0, -10}, {860, 470}, kCard);
    panel.GetComponent<Image>()->raycastTarget = false;
    Label(panel, "adBadge", "TEST AD", {0, -190}, {800, 36}, 24, kAccent);
    Label(panel, "adNetwork", "", {0, -120}, {800, 80}, 64);
    Label(panel, "adPlacement", "", {0, -55}, {800, 40}, 30, kAccent);
    Label(panel, "adMessage", "", {0, 20}, {760, 80}, 26);
    SceneNode& track = Box(panel, "adProgressTrack", {0.5f, 0.5f}, {0, 110}, {700, 22}, kTrack);
    track.GetComponent<Image>()->raycastTarget = false;
    SceneNode& bar = Box(track, "adProgress", {0.5f, 0.5f}, {0, 0}, {700, 22}, kAccent);
    bar.GetComponent<Image>()->raycastTarget = false;
    Label(panel, "adCountdown", "", {0, 160}, {700, 40}, 26);
    AdButton(card, "btn.CloseAd", "Close", {1, 0}, {-120, 50}, onClose_, ButtonRole::CloseAd);
    AdButton(card, "btn.SkipAd", "Skip", {1, 1}, {-120, -50}, onSkip_, ButtonRole::SkipAd);
    card_ = &card;
    return card;
}

void AdScreen::Open(const std::string& network, const std::string& placement, bool video, std::function<void()> onClose,
                    std::function<void()> onSkip) {
    SceneNode& card = Card();
    onClose_ = std::move(onClose);
    onSkip_ = std::move(onSkip);
    SceneNode& panel = *card.Find("adCard");
    panel.Find("adNetwork")->GetComponent<Text>()->text = network;
    panel.Find("adPlacement")->GetComponent<Text>()->text = placement;
    panel.Find("adMessage")->GetComponent<Text>()->text =
        video ? "A sandbox video: watch it to the end to earn the reward."
              : "A sandbox advertisement: nothing is downloaded and nothing is bought.";
    panel.Find("adProgressTrack")->SetActive(video);
    // Starts hidden for each ad, since the reused card may still show it from the last one; Update
    // brings it back once the ad may be closed. Skip is offered for videos only.
    card.Find("btn.CloseAd")->SetActive(false);
    card.Find("btn.SkipAd")->SetActive(video);
    card.SetActive(true);
}

// Does no harm when no card was built or it is already hidden. Dropping the handlers also releases
// whatever they captured.
void AdScreen::Close() {
    if (SceneNode* card = card_.get()) card->SetActive(false);
    onClose_ = nullptr;
    onSkip_ = nullptr;
}

bool AdScreen::open() const {
    SceneNode* card = card_.get();
    return card && card->activeSelf();
}

void AdScreen::Update(bool closable, float progress, const std::string& countdown) {
    SceneNode* card = card_.get();
    if (!card || !card->activeSelf()) return;
    SceneNode& close = *card->Find("btn.CloseAd");
    // Compares first, so that SetActive runs only when the state changes and not at each Update.
    if (closable != close.activeSelf()) close.SetActive(closable);
    SceneNode& panel = *card->Find("adCard");
    panel.Find("adProgressTrack/adProgress")->GetComponent<Image>()->fillAmount = progress;
    panel.Find("adCountdown")->GetComponent<Text>()->text = countdown;
}

SceneNode& AdScreen::Banners() {
    if (SceneNode* banners = banners_.get()) return *banners;
    SceneNode& banners = engine_.persistentScene().root().AddChild("AdBanners");
    banners.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    banners_ = &banners;
    return banners;
}

// Builds the node on the first call for an id, or after it was removed; later calls reuse it, even
// when hidden.
void AdScreen::ShowBanner(int id, const std::string& caption, Vec2 anchor, Vec2 size) {
    SceneNode* node = bannerNodes_[id].get();
    if (!node) {
        node = &Box(Banners(), "banner." + std::to_string(id), anchor, {0, 0}, size, kBanner);
        // The caption takes 40% of the banner's height, capped at 26: a height of 50 gives 20, and
        // a height of 90 would give 36 and so gets 26.
        Label(*node, "caption", caption, {0, 0}, size, static_cast<int>(std::min(size.y * 0.4f, 26.0f)), kButtonInk);
        bannerNodes_[id] = node;
    }
    auto* rect = node->GetComponent<UiRect>();
    // With the same anchor and pivot and a zero offset, the banner lies flush inside its edge:
    // {0.5, 1} puts its bottom centre on the canvas's bottom centre.
    rect->anchor = rect->pivot = anchor;
    rect->size = size;
    node->SetActive(true);
}

// Keeps the node for the next ShowBanner. Looking the id up with find avoids adding an empty entry
// for an unknown one.
void AdScreen::HideBanner(int id) {
    auto it = bannerNodes_.find(id);
    if (it != bannerNodes_.end() && it->second) it->second->SetActive(false);
}

void AdScreen::RemoveBanner(int id) {
    auto it = bannerNodes_.find(id);
    if (it == bannerNodes_.end()) return;
    if (SceneNode* node = it->second.get()) engine_.Destroy(*node);
    bannerNodes_.erase(it);
}
