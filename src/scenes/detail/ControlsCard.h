#pragma once

class SceneNode;

// The card that lists the driving controls as the game reads them: keyboard, gamepad and the
// on-screen buttons. Built switched off as the last child of `canvas`, so that it covers
// everything; its btn.CloseControls (or Escape) hides it again. The pause screen and the main
// menu's settings open it with their btn.ShowControls.
SceneNode& BuildControlsCard(SceneNode& canvas);
