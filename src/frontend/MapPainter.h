#pragma once

#include <vector>

#include "platform/ui/UiRect.h"

struct SDL_FPoint;
struct SDL_Renderer;
struct UiWidget;
class CityMap;
class Engine;

// Draws the city map into a rectangle of the window as a radar round the player, heading up:
// blocks, parks, landmarks and streets from their markers, the pick-up, drop-off and goal marks
// (pinned to the edge when out of range) and the player's arrow in the middle, pointing up.
class MapPainter {
public:
    // Where the map of widgets[index] goes on the canvas this frame; false while it hides. It
    // steps to its spare corner while `target` (canvas pixels; null for none) would lie under it,
    // and hides while an ad shows or a dialog lies over it: a later panel (not a button) that
    // overlaps it or is as large as the map, which no strip of the HUD is.
    static bool Place(Engine& engine, const std::vector<const UiWidget*>& widgets, std::size_t index, const Vec2* target,
                      CanvasRect& place);
    void Draw(SDL_Renderer* renderer, Engine& engine, const CityMap& map, float x, float y, float w, float h);

private:
    std::vector<SDL_FPoint> corners_;  // an area's corners on screen, kept so no frame allocates them
};
