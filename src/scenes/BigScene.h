#pragma once

class Scene;

// "BigScene": a large example world (a sprawl of blocks and parks under a slowly drifting
// camera) for trying both ways of loading through a loading scene.
void BuildBigScene(Scene& scene);
