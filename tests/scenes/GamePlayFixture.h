#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameConstants.h"
#include "game/GamePlayScript.h"
#include "game/TaxiSpawner.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/SceneList.h"

// The real game-play scene, driven as the player's buttons and the other parts of the game do.
class GamePlayTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;

    struct CountingSpawner : TaxiSpawner {
        int calls = 0;
        void SpawnTaxi() override { ++calls; }
    };

    GamePlayTest() : engine(Options()) { RegisterScenes(engine.scenes()); }

    static EngineOptions Options() {
        EngineOptions o;
        o.echoLog = false;
        o.assetsDirectory = PIZZACAB_ASSETS_DIR;
        o.loadingSeconds = 0.1;
        DeclareGameSettings(o.settings);
        return o;
    }

    // Loads the scene in a mode and runs its first frame.
    GamePlayScript& Start(int mode) {
        GameConstants::currentMode = mode;
        engine.LoadScene("_GamePlay");
        game().spawnhandler = &spawner;
        Frames(1);
        return game();
    }
    GamePlayScript& game() { return *GamePlayScript::_instance; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kStep))); }

    SceneNode& Node(const std::string& path) {
        SceneNode* n = engine.Find(path);
        if (!n) throw std::runtime_error("no node " + path);
        return *n;
    }
    bool Active(const std::string& path) { return Node(path).activeInHierarchy(); }
    std::string TextOf(const std::string& path) { return Node(path).GetComponent<Text>()->text; }
    void Click(const std::string& path) { Node(path).GetComponent<Button>()->Click(); }
    int Pref(const char* key, int fallback = -1) { return engine.prefs().GetInt(key, fallback); }

    CountingSpawner spawner;
    Engine engine;
};
