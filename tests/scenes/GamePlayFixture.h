#pragma once

#include "game/GameConstants.h"
#include "game/GamePlayScript.h"
#include "game/TaxiSpawner.h"
#include "game/TimerScript.h"
#include "SceneFixture.h"

// The real game-play scene, driven as the player's buttons and the other parts of the game do.
class GamePlayTest : public SceneTest {
protected:
    explicit GamePlayTest(const char* reachability = "offline") : SceneTest(reachability) {}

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
    // The level timer on the controller's node, and the number its display shows.
    TimerScript& timer() { return *Node("GameController").GetComponent<TimerScript>(); }
    std::string TimerText() { return TextOf("Canvas/timerDisplay/timeText"); }

    // A timeline in game time: Begin() marks its start, At(s) runs frames until s seconds of game
    // time have passed since then. Stopped time cannot get there: that fails the test.
    void Begin() { begun_ = engine.time().time(); }
    void At(double seconds) {
        for (int frames = 0; engine.time().time() - begun_ + 1e-9 < seconds; ++frames) {
            if (frames == 100000) {
                ADD_FAILURE() << "game time stands still short of " << seconds << " s";
                return;
            }
            engine.Frame(kStep);
        }
    }

    CountingSpawner spawner;

private:
    double begun_ = 0;
};
