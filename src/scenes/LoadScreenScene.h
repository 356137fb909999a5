#pragma once

class Scene;

// The loading scenes: "LoadScreen" (the target starts as soon as it has loaded) and
// "LoadScreenPressToContinue" (the target waits for a key or a tap). Both show a progress bar
// and a driving tip; when the target cannot be built, a card in their place says why and leads
// back to the main menu.
void BuildLoadScreen(Scene& scene);
void BuildLoadScreenPressToContinue(Scene& scene);
