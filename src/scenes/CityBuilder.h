#pragma once

#include <vector>

class SceneNode;
struct CityPlan;

// The nodes a city fills in the game-play scene.
struct CityNodes {
    SceneNode* map = nullptr;             // streets, blocks, places
    SceneNode* traffic = nullptr;         // the traffic cars
    SceneNode* waypointSystem = nullptr;  // their routes and junctions
    SceneNode* spawnHandler = nullptr;    // built here: the customer spawn points are its children
    SceneNode* taxiSpawnPoints = nullptr; // built here
    SceneNode* sites = nullptr;           // built here: poses for missions, drop-offs and tests
};

// Builds a city under `root` from its plan: streets and blocks with solid buildings and trees,
// named places, spawn points, sites, routes and the traffic that drives them.
CityNodes BuildCity(SceneNode& root, const CityPlan& plan, SceneNode& map, SceneNode& traffic,
                    SceneNode& waypointSystem);
