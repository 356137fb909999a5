#pragma once

#include "scenes/detail/UiBuilder.h"

class SceneNode;

// The line that says progress cannot be saved (see SaveProblemNotice), as the last child of
// `canvas` so that it draws over the screens; it takes no taps, so it never hides a button.
// Its node "saveNotice" holds the watcher, its child "saveNoticeLine" the plate and the label
// "saveNoticeText".
// `fontSize` is in reference pixels; the line is one row of text, so the place must be wide
// enough for the longest reason at that size (about 75 characters).
SceneNode& BuildSaveNoticeLine(SceneNode& canvas, ui::Place place, int fontSize);

// The line that says a link could not be opened (see LinkProblemNotice), built the same way:
// "linkNotice" holds the watcher, "linkNoticeLine" the plate and the label "linkNoticeText".
SceneNode& BuildLinkNoticeLine(SceneNode& canvas, ui::Place place, int fontSize);
