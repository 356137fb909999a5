#pragma once

class Scene;

// "_MainMenu": the header, the start screen and its panels, the mode and level selection, the
// car showroom in a small world of its own, the video store, settings and the exit question.
void BuildMainMenuScene(Scene& scene);
