#include <fstream>
#include <string>

#include "SceneFixture.h"
#include "ads/AdsIds_Vok.h"
#include "support/TempDir.h"

namespace {

// The remote configuration kept by an earlier start, as the splash's ad configuration reads it
// when the game starts online.
class RemoteAdConfigurationTest : public ::testing::Test {
protected:
    void Keep(const std::string& document) {
        std::ofstream(dir / "remote-config.json", std::ios::binary) << document;
    }
    // Starts the game in the data folder and runs the splash's first frame.
    void StartGame(Engine& engine) {
        RegisterScenes(engine.scenes());
        engine.LoadScene("Splash");
        engine.Frame(1.0 / 60);
    }
    EngineOptions Options() {
        EngineOptions options = SceneTest::Options("online");
        options.dataDirectory = dir.path();
        return options;
    }

    TempDir dir;
};

// One member of the wrong kind costs only itself: Chartboost comes on beside it, its slot keeps
// its default, and the log names it.
TEST_F(RemoteAdConfigurationTest, AnIllTypedPriorityKeepsItsDefaultAndTheKeysBesideItCount) {
    Keep(R"({"AdPriority0": "3", "CB_promotion": true, "AdPriority1": 2})");
    Engine engine(Options());
    StartGame(engine);
    EXPECT_TRUE(AdsIds_Vok::CB_Promotion);
    EXPECT_EQ(AdsIds_Vok::AdPriority0, 0);
    EXPECT_EQ(AdsIds_Vok::AdPriority1, 2);
    EXPECT_TRUE(engine.log().Contains("\"AdPriority0\" is neither a number nor true or false; it is taken as not held"));
}

// A value of the other kind than the ad configuration reads is taken as not held, and named.
TEST_F(RemoteAdConfigurationTest, APriorityGivenAsABooleanKeepsItsDefault) {
    Keep(R"({"AdPriority2": true, "CB_promotion": 1})");
    Engine engine(Options());
    StartGame(engine);
    EXPECT_EQ(AdsIds_Vok::AdPriority2, 2);
    EXPECT_FALSE(AdsIds_Vok::CB_Promotion);
    EXPECT_TRUE(engine.log().Contains("\"AdPriority2\" is read as a whole number in the 32-bit range"));
    EXPECT_TRUE(engine.log().Contains("\"CB_promotion\" is read as true or false"));
}

}  // namespace
