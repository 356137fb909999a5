#pragma once

#include <string>
#include <vector>

#include "platform/Scene.h"

struct CityPlan;

// What the levels are made of: passenger templates with their destinations, the five missions
// and the three driving-test courses.
struct LevelContent {
    std::vector<Template> characters;     // 0 and 1 female, 2 either, 3 and up male
    std::vector<SceneNode*> missions;     // element 0 unused
    std::vector<SceneNode*> drivingTest;  // element 0 unused
};

// Builds the missions and courses (switched off) under `root` at the city's sites, and the
// passenger templates that send their passengers to the drop-off sites.
LevelContent BuildLevelContent(SceneNode& root, SceneNode& sites, const CityPlan& plan);
