#pragma once

#include "frontend/detail/Draw.h"
#include "frontend/detail/GeometryBatch.h"

class Engine;

// Draws what the cars leave behind, read from the platform's Effects: the tyre marks on the
// road (under the cars), and the tyre smoke and crash sparks in the air (over them). Each fades
// with its age in game time; what has faded away costs nothing. Their triangles join the world
// painter's batch, in the order of the layers they lie between.
class EffectsPainter {
public:
    void DrawMarks(draw::GeometryBatch& batch, const Engine& engine, const draw::View& view);
    void DrawAir(draw::GeometryBatch& batch, const Engine& engine, const draw::View& view);
};
