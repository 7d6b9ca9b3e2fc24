// World points projected to the screen and screen points taken back to a depth, through the 3D
// device's camera. Skipped when there is no display.
#include "core/EnvironmentRig.h"
#include "core/ScreenProjection.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

TEST(ScreenProjectionTest, WorldPointsAndScreenPointsMapBothWays) {
    test::EnvironmentRig rig;
    ScreenProjection projection;
    EXPECT_FALSE(projection.ScreenPositionOf({0, 0, 100}).has_value()) << "no device";
    EXPECT_EQ(projection.WorldPointUnder(10, 10, 100), irr::core::vector3df(0, 0, 0));
    if (!test::DisplayGuard::Available()) GTEST_SKIP() << "no display";
    test::DisplayGuard guard;
    projection.AttachVideoDevice(&rig.environment.Device());
    ASSERT_TRUE(rig.OpenDevice(9, 320, 240));

    // The camera stands at the origin and looks along z.
    EXPECT_EQ(projection.ScreenPositionOf({0, 0, 100}), irr::core::position2di(160, 120));
    const auto above = projection.ScreenPositionOf({0, 50, 100});
    ASSERT_TRUE(above.has_value());
    EXPECT_EQ(above->X, 160);
    EXPECT_LT(above->Y, 120) << "screen rows grow downwards";
    EXPECT_EQ(projection.LastScreenPosition(), above);
    EXPECT_TRUE(projection.WorldPointUnder(160, 120, 100).equals({0, 0, 100}, 0.5f));
    for (const irr::core::vector3df& point : {irr::core::vector3df(30, -20, 200), irr::core::vector3df(-70, 40, 150)}) {
        const auto screen = projection.ScreenPositionOf(point);
        ASSERT_TRUE(screen.has_value());
        const irr::core::vector3df back = projection.WorldPointUnder(screen->X, screen->Y, point.Z);
        EXPECT_NEAR(back.X, point.X, 2.0f);
        EXPECT_NEAR(back.Y, point.Y, 2.0f);
        EXPECT_FLOAT_EQ(back.Z, point.Z);
    }
    rig.environment.TeardownEnvironment();
    projection.AttachVideoDevice(nullptr);
}

}  // namespace
}  // namespace tavn
