/*
 * Pins down sums that clamp instead of overflowing, text prefixes counted in whole characters, and
 * which store a watched video pays.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/AutoText.h"
#include "game/Data.h"
#include "game/Saturating.h"
#include "platform/Engine.h"

namespace {

TEST(SaturatingTest, SumsStopAtTheEdgesOfTheStoredRange) {
    EXPECT_EQ(SaturatingAdd(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN + 1, -5), INT_MIN);
    EXPECT_EQ(SaturatingAdd(250, -50), 200);
    EXPECT_EQ(ClampToInt32(std::int64_t{INT_MAX} * 100), INT_MAX);
}

TEST(Utf8Test, PrefixesNeverCutACharacter) {
    // The accented letter takes two bytes, so these are five characters in six bytes. A prefix of
    // 4 is therefore five bytes long, and one of 3 stops before the letter's first byte.
    EXPECT_EQ(Utf8Length("Caf\xC3\xA9!"), 5u);
    EXPECT_EQ(Utf8Prefix("Caf\xC3\xA9!", 4), "Caf\xC3\xA9");
    EXPECT_EQ(Utf8Prefix("Caf\xC3\xA9!", 3), "Caf");
    EXPECT_EQ(Utf8Prefix("abc", 0), "");
    EXPECT_EQ(Utf8Prefix("abc", 9), "abc");
}

struct Store : RewardedVideoStore {
    int paid = 0;
    void WatchVideoCompleted() override { ++paid; }
};

TEST(DataTest, CompletedVideoGoesToTheStoreThatRegisteredLast) {
    EngineOptions o;
    o.echoLog = false;
    Engine engine(std::move(o));
    Data::RewardedAdWatched();  // no store open: credited all the same, to the 1-video pack
    EXPECT_TRUE(engine.log().Contains("Reward Received"));
    EXPECT_EQ(engine.prefs().GetInt("Total_Coins"), 50);
    Store first, second;
    Data::RegisterStore(&first);
    Data::RegisterStore(&second);
    Data::RewardedAdWatched();
    EXPECT_EQ(first.paid, 0);
    EXPECT_EQ(second.paid, 1);
    // Once unregistered, the second store must stay at the one video it was paid for.
    Data::UnregisterStore(&second);
    Data::RewardedAdWatched();
    EXPECT_EQ(second.paid, 1);
}

}  // namespace
