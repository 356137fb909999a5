#pragma once

#include "game/GameConstants.h"
#include "game/GamePlayScript.h"
#include "game/TaxiSpawner.h"
#include "SceneFixture.h"

// The real game-play scene, driven as the player's buttons and the other parts of the game do.
class GamePlayTest : public SceneTest {
protected:
    struct CountingSpawner : TaxiSpawner {
        int calls = 0;
        void SpawnTaxi() override { ++calls; }
    };

    // Loads the scene in a mode and runs its first frame.
    GamePlayScript& Start(int mode) {
        GameConstants::currentMode = mode;
        engine.LoadScene("_GamePlay");
        game().spawnhandler = &spawner;
        Frames(1);
        return game();
    }
    GamePlayScript& game() { return *GamePlayScript::_instance; }

    CountingSpawner spawner;
};
