#pragma once

class Scene;

// "_GamePlay": the driving scene. The controller and its timer, the cameras, the phone-call
// scenery with a caller and a call camera per mission, the holders that the city, its traffic and
// waypoints fill, and the canvas of screens.
void BuildGamePlayScene(Scene& scene);
