/*
 * Builds UI nodes in layers: a group is a node with a rect, a panel adds an image, a label adds
 * text, and buttons, coins and cards are put together from these. The helpers keep no state; what
 * they make hangs under the given parent and is returned by reference. The icon and pause-bar
 * helpers work on a finished button, because they read its rect and look up its child named
 * "caption".
 */
#include "scenes/detail/UiBuilder.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <string>

namespace ui {

SceneNode& Group(SceneNode& parent, const std::string& name, Place place) {
    SceneNode& node = parent.AddChild(name);
    node.AddComponent<UiRect>(place.anchor, place.at, place.size);
    return node;
}

SceneNode& Panel(SceneNode& parent, const std::string& name, Place place, Color color) {
    SceneNode& node = Group(parent, name, place);
    node.AddComponent<Image>(color);
    return node;
}

SceneNode& Shade(SceneNode& parent, const std::string& name, Color color) {
    SceneNode& node = parent.AddChild(name);  // no rect: it fills its parent
    node.AddComponent<Image>(color);
    return node;
}

SceneNode& Label(SceneNode& parent, const std::string& name, const std::string& text, Place place, int fontSize,
                 Color color) {
    SceneNode& node = Group(parent, name, place);
    node.AddComponent<Text>(text, fontSize, color);
    return node;
}

Button& MakeButton(SceneNode& parent, const std::string& name, const std::string& caption, Place place,
                   std::function<void()> onClick, Color color) {
    SceneNode& node = Panel(parent, name, place, color);
    Button& button = node.AddComponent<Button>();
    // A null callback is allowed: the button then has no listener until the caller adds one.
    if (onClick) button.AddListener(std::move(onClick));
    if (!caption.empty()) {
        // The caption has no rect and so fills the button. Its type size follows the height and is
        // cut to a whole number: a button 64 high gets 26 (from 26.88).
        node.AddChild("caption").AddComponent<Text>(caption, static_cast<int>(place.size.y * 0.42f), palette::kDarkInk);
    }
    return button;
}

// Works out the width of icon, gap and caption together, then places both parts from the group's
// left edge. For "Close" at size 26 on a 220 x 64 button: icon 38.4, gap 11.5 and words 80.6 make
// about 130.5, so the group starts at -65.3, the icon's centre is at -46.1 and the caption starts
// at -15.3.
void AddIcon(Button& button, const char* glyph) {
    SceneNode& node = button.node();
    Vec2 size = node.GetComponent<UiRect>()->size;
    SceneNode* caption = node.Find("caption");
    Text* text = caption ? caption->GetComponent<Text>() : nullptr;
    Color ink = text ? text->color : palette::kDarkInk;
    // The icon and the caption make one group, centred on the button. A bold glyph of the font is
    // about 0.62 of the type size wide on average: near enough to centre a short caption.
    float icon = size.y * 0.6f, gap = size.y * 0.18f;
    float words = text ? static_cast<float>(text->text.size()) * static_cast<float>(text->fontSize) * 0.62f : 0;
    // A long caption is counted as no wider than the space beside the icon, less 16 pixels, so
    // that the icon is not pushed past the button's left edge.
    words = std::min(words, size.x - icon - gap - 16);
    float left = -(icon + gap + words) / 2;
    Label(node, "icon", glyph, {{0.5f, 0.5f}, {left + icon / 2, 0}, {icon, size.y}}, static_cast<int>(size.y * 0.5f), ink);
    // The caption starts right of the icon and may run to the button's edge, so it never wraps.
    if (caption && !caption->GetComponent<UiRect>()) {
        float start = left + icon + gap, room = size.x / 2 - 4 - start;
        caption->AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{start + room / 2, 0}, Vec2{room, size.y});
        text->alignment = Text::Align::Left;
    }
}

void AddPauseBars(Button& button) {
    SceneNode& node = button.node();
    Vec2 size = node.GetComponent<UiRect>()->size;
    // Just the text component is disabled; the node and its string stay for code that looks them
    // up.
    if (SceneNode* caption = node.Find("caption")) caption->GetComponent<Text>()->enabled = false;
    float barW = size.x * 0.16f, barH = size.y * 0.5f;
    for (int k = 0; k < 2; ++k) {
        // The bars' centres lie 0.95 of a bar width either side of the middle, which leaves a gap
        // of 0.9: on a button 100 wide, bars of 16 with 14.4 between them.
        SceneNode& bar = Panel(node, "bar." + std::to_string(k), {{0.5f, 0.5f}, {(k ? 1 : -1) * barW * 0.95f, 0}, {barW, barH}},
                               palette::kDarkInk);
        // A tap on a bar has to reach the button's own plate beneath it.
        bar.GetComponent<Image>()->raycastTarget = false;
    }
}

SceneNode& CoinMark(SceneNode& parent, const std::string& name, Vec2 anchor, Vec2 at, float size) {
    SceneNode& coin = Label(parent, name, glyph::kCoin, {anchor, at, {size, size}}, static_cast<int>(size * 0.95f), palette::kTaxiYellow);
    // The sign is a child of the disc, so it moves, hides and draws together with it, on top.
    Label(coin, "dollar", "$", {{0.5f, 0.5f}, {0, 0}, {size, size}}, static_cast<int>(size * 0.38f), palette::kDarkInk);
    return coin;
}

void Plate(SceneNode& label, Color color) {
    label.AddComponent<Image>(color).raycastTarget = false;
}

SceneNode& Card(SceneNode& parent, const std::string& name, const std::string& title, Place place, Color banner,
                int titleSize) {
    SceneNode& card = Panel(parent, name, place, palette::kCard);
    // The banner's height follows the title size, and its centre lies half that height below the
    // card's top, so the two top edges meet: size 56 gives a banner of 89.6 centred at 44.8.
    float bannerHeight = titleSize * 1.6f;
    SceneNode& heading = Label(card, "title", title, {{0.5f, 0}, {0, bannerHeight / 2}, {place.size.x, bannerHeight}}, titleSize,
                               palette::kDarkInk);
    Plate(heading, banner);
    return card;
}

}  // namespace ui
