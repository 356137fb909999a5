#pragma once

class Scene;

// The loading scene shown while a scene loads with automatic activation.
void BuildLoadScreen(Scene& scene);
