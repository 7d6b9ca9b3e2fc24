// The default font and the frame-rate text: made and released with the video device, and
// reprinted once a second by the frame pacer. Skipped when there is no display.
#include "render/RigImages.h"
#include "render/StatisticsText.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavn {
namespace {

using test::DisplayGuard;
using test::EnvironmentRig;

TEST(StatisticsTextTest, LivesWithTheDeviceAndShowsTheFrameRate) {
    if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
    DisplayGuard guard;
    EnvironmentRig rig;
    CImageLoader loader;
    ArchiveSelection archive;
    FontLibrary fonts;
    test::FakeClock clock;
    FramePacer pacer(clock);
    StatisticsText statistics(RigImages(rig, &loader, &archive), fonts, pacer);
    rig.environment.AddDeviceCompanion(&statistics);
    ASSERT_TRUE(rig.OpenDevice(9, 320, 240));
    ASSERT_NE(statistics.DefaultFont(), nullptr);
    EXPECT_EQ(statistics.DefaultFont()->FaceName(), "Arial");
    EXPECT_EQ(statistics.DefaultFont()->size, StatisticsText::kDefaultFontSize);
    ASSERT_NE(statistics.Image(), nullptr);
    const int blankWidth = statistics.Image()->Width();

    pacer.SetCap(20);
    for (int frame = 0; frame <= 20; ++frame) {
        pacer.HoldFrameRate();
        clock.AdvanceSeconds(0.05);
    }
    EXPECT_EQ(pacer.Statistics().current, 20);
    EXPECT_EQ(StatisticsText::Describe(pacer.Statistics()), "20 fps (best 20, mean 20)");
    EXPECT_GT(statistics.Image()->Width(), blankWidth + 50) << "the text was printed";

    rig.environment.TeardownEnvironment();
    EXPECT_EQ(statistics.DefaultFont(), nullptr);
    EXPECT_EQ(statistics.Image(), nullptr);
    rig.environment.RemoveDeviceCompanion(&statistics);
}

}  // namespace
}  // namespace tavn
