/*
 * Builds the two one-line notices, for saving and for links, from one template that differs only
 * in watcher type, node names and plate colour. Any Watcher must be a component with the fields
 * `line` and `label`, which are filled here.
 */
#include "scenes/detail/SaveNoticeLine.h"

#include "game/LinkProblemNotice.h"
#include "game/SaveProblemNotice.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The group `name` holding the watcher, its plate `name`Line (off until the watcher shows it)
// and the label `name`Text on it.
template <typename Watcher>
SceneNode& BuildNoticeLine(SceneNode& canvas, const std::string& name, ui::Place place, int fontSize, Color plate) {
    SceneNode& notice = ui::Group(canvas, name, place);
    Watcher& watcher = notice.AddComponent<Watcher>();
    SceneNode& line = ui::Panel(notice, name + "Line", {{0.5f, 0.5f}, {0, 0}, place.size}, plate);
    // A panel takes taps by default; without this the plate would swallow those meant for a button
    // beneath it.
    line.GetComponent<Image>()->raycastTarget = false;
    SceneNode& text = ui::Label(line, name + "Text", "", {{0.5f, 0.5f}, {0, 0}, place.size}, fontSize);
    // Only the plate, with its label, goes off. The group that carries the watcher stays on.
    line.SetActive(false);
    watcher.line = &line;
    watcher.label = text.GetComponent<Text>();
    return notice;
}

}  // namespace

SceneNode& BuildSaveNoticeLine(SceneNode& canvas, ui::Place place, int fontSize) {
    return BuildNoticeLine<SaveProblemNotice>(canvas, "saveNotice", place, fontSize, ui::palette::kBad);
}

SceneNode& BuildLinkNoticeLine(SceneNode& canvas, ui::Place place, int fontSize) {
    return BuildNoticeLine<LinkProblemNotice>(canvas, "linkNotice", place, fontSize, ui::palette::kPanel);
}
