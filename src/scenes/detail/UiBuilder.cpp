#include "scenes/detail/UiBuilder.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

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
    if (onClick) button.AddListener(std::move(onClick));
    if (!caption.empty()) {
        node.AddChild("caption").AddComponent<Text>(caption, static_cast<int>(place.size.y * 0.42f), palette::kDarkInk);
    }
    return button;
}

}  // namespace ui
