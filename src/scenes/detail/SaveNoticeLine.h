#pragma once

#include "scenes/detail/UiBuilder.h"

class SceneNode;

// The line that says progress cannot be saved (see SaveProblemNotice), as the last child of
// `canvas` so that it draws over the screens; it takes no taps, so it never hides a button.
// Its node "saveNotice" holds the watcher, its child "saveNoticeLine" the plate and the label
// "saveNoticeText".
SceneNode& BuildSaveNoticeLine(SceneNode& canvas, ui::Place place);
