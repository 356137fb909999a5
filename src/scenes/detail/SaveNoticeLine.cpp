/*
 * Builds the notice as two nested nodes: the outer one stays active and carries the watcher, the
 * inner one is the coloured line, which starts hidden. This split lets the line be switched off
 * without switching off the component that holds the pointers to it and to its text.
 */
#include "scenes/detail/SaveNoticeLine.h"

#include "game/SaveProblemNotice.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

SceneNode& BuildSaveNoticeLine(SceneNode& canvas, ui::Place place, int fontSize) {
    SceneNode& notice = ui::Group(canvas, "saveNotice", place);
    SaveProblemNotice& watcher = notice.AddComponent<SaveProblemNotice>();
    SceneNode& line = ui::Panel(notice, "saveNoticeLine", {{0.5f, 0.5f}, {0, 0}, place.size}, ui::palette::kBad);
    line.GetComponent<Image>()->raycastTarget = false;
    SceneNode& text = ui::Label(line, "saveNoticeText", "", {{0.5f, 0.5f}, {0, 0}, place.size}, fontSize);
    line.SetActive(false);
    watcher.line = &line;
    watcher.label = text.GetComponent<Text>();
    return notice;
}
