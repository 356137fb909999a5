#pragma once

class SceneNode;

// The card that lists the driving controls as the game reads them and lets the player rebind
// them (ControlsRebinder): a row per action (binding.<action>) with a button per place
// (btn.Rebind.<action>.<place>) showing its key, a status line (bindingStatus), what no binding
// changes, btn.RestoreDefaults. Built switched off as the last child of `canvas`, so that it
// covers everything; its btn.CloseControls (or Escape) hides it again. The pause screen and the
// main menu's settings open it with their btn.ShowControls.
SceneNode& BuildControlsCard(SceneNode& canvas);
