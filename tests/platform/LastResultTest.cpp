// The kept result of the trigonometry of a turn must be the very one the function gives for the
// argument asked about, to the bit: physics and the traffic feed it straight into Box2D.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/Quat.h"
#include "platform/detail/LastResult.h"

namespace {

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(LastResultTest, GivesTheFunctionsOwnResultForEachArgumentAndComputesARepeatOnce) {
    // Zeros of both signs turn into quaternions whose y differs in sign; a NaN stays a NaN.
    const float angles[] = {0.5f, 0.5f, 0.0f, -0.0f, -0.0f, 0.0f, 1e-30f, -1e-30f,
                            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 0.5f};
    int computed = 0;
    auto rotation = [&computed](float a) {
        ++computed;
        return Quat::Euler({0, -a * 57.2957795f, 0});
    };
    detail::LastResult<float, Quat> kept;
    int expectedComputes = 0;
    for (std::size_t i = 0; i < std::size(angles); ++i) {
        SCOPED_TRACE(i);
        bool repeat = i > 0 && Bits(angles[i]) == Bits(angles[i - 1]);
        if (!repeat) ++expectedComputes;
        Quat got = kept.Get(angles[i], rotation);
        Quat want = Quat::Euler({0, -angles[i] * 57.2957795f, 0});
        EXPECT_EQ(Bits(got.x), Bits(want.x));
        EXPECT_EQ(Bits(got.y), Bits(want.y));
        EXPECT_EQ(Bits(got.z), Bits(want.z));
        EXPECT_EQ(Bits(got.w), Bits(want.w));
        EXPECT_EQ(computed, expectedComputes);
    }
}

}  // namespace
