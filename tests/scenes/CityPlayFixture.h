#pragma once

#include <functional>
#include <stdexcept>

#include "GamePlayFixture.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameHooks.h"
#include "world/ZoneModel.h"

// The real game-play scene one physics step a frame, with the player's taxi placed by hand.
class CityPlayTest : public GamePlayTest {
protected:
    explicit CityPlayTest(const char* reachability = "offline") : GamePlayTest(reachability) {}

    static constexpr double kFrame = 0.02;     // one physics step a frame
    static constexpr double kOneFrame = 0.03;  // a timing's tolerance: a frame either side

    // Loads the scene in a mode and runs its first frame; the traffic stays out of the way
    // (switched off) unless the test wants it.
    GamePlayScript& Play(int mode, bool withTraffic = false) {
        GameConstants::currentMode = mode;
        engine.LoadScene("_GamePlay");
        if (!withTraffic) Node("traffic").SetActive(false);
        Steps(1);
        return game();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void StepSeconds(double s) { Steps(static_cast<int>(std::lround(s / kFrame))); }
    // Runs frames until `done` holds, checking `always` after each; the game time that took (a
    // little over `limit` when it never held). Frames are counted too, so that a game whose time
    // stands still cannot hold the test up.
    double SecondsUntil(const std::function<bool()>& done, double limit = 30, const std::function<void()>& always = [] {}) {
        double start = engine.time().time();
        for (int frames = 0; !done() && engine.time().time() - start <= limit; ++frames) {
            if (frames > limit / kFrame + 100) {
                ADD_FAILURE() << "game time stands still";
                break;
            }
            Steps(1);
            always();
        }
        return engine.time().time() - start;
    }
    SceneNode& Taxi() {
        SceneNode* taxi = engine.FindWithTag("Player");
        if (!taxi) throw std::runtime_error("no taxi is out");
        return *taxi;
    }
    Rigidbody& TaxiBody() { return *Taxi().GetComponent<Rigidbody>(); }
    void ParkOn(SceneNode& zone) { ASSERT_EQ(TeleportPlayer(PartOf(zone, ZonePart::ParkingPose)), ""); }
};
