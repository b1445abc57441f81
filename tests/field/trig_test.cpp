// The world's own sine, cosine and arc tangent agree with the C library to the last bits
// or so over every angle the game makes, and land exactly on the easy values.
#include "field/trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(Trig, AgreesWithTheLibraryOverManyAngles) {
    for (int i = -4000; i <= 4000; ++i) {
        const double a = i * 0.0123456789;
        EXPECT_NEAR(trig_sin(a), std::sin(a), 4e-16) << a;
        EXPECT_NEAR(trig_cos(a), std::cos(a), 4e-16) << a;
    }
    for (int i = -60; i <= 60; ++i)
        for (int j = -60; j <= 60; ++j) {
            const double y = i * 7.3, x = j * 5.1;
            EXPECT_NEAR(trig_atan2(y, x), std::atan2(y, x), 1e-15) << y << ", " << x;
            EXPECT_NEAR(trig_hypot(x, y), std::hypot(x, y), 1e-12) << y << ", " << x;
        }
}

TEST(Trig, EasyValuesAndEdges) {
    struct Case {
        double got;
        double want;
    };
    constexpr double PI = std::numbers::pi;
    const Case cases[] = {
        {trig_sin(0.0), 0.0},
        {trig_cos(0.0), 1.0},
        {trig_sin(PI / 2), 1.0},
        {trig_cos(PI), -1.0},
        {trig_atan2(0.0, 0.0), 0.0},
        {trig_atan2(0.0, 1.0), 0.0},
        {trig_atan2(1.0, 0.0), PI / 2},
        {trig_atan2(-1.0, 0.0), -PI / 2},
        {trig_atan2(0.0, -1.0), PI},
        {trig_atan2(1.0, 1.0), PI / 4},
        {trig_atan2(-1.0, -1.0), -3 * PI / 4},
        {trig_sin(INFINITY), 0.0},
        {trig_cos(NAN), 0.0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(cases[i].got, cases[i].want, 2e-16) << "case " << i;
}

} // namespace
