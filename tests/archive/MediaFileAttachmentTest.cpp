// The media files join each 3D device's file system as it opens. Skipped when there is no display.
#include "MediaArchives.h"

#include "archive/MediaFileAttachment.h"
#include "core/EnvironmentRig.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

// The attachment is registered as a device companion. Both create-and-teardown cycles must then
// see the archive member, so the media files are attached on every opening.
TEST(MediaFileAttachmentTest, EveryOpenedDeviceReadsTheArchive) {
    if (!test::DisplayGuard::Available()) GTEST_SKIP() << "no display";
    test::DisplayGuard guard;
    test::EnvironmentRig rig;
    ArchiveSelection selection;
    selection.SetArchiveName("data.fsp");
    selection.SetPassword("secret");
    ASSERT_TRUE(test::MakeRar(rig.folder.File("data.fsp"), {{"Rules.txt", test::Bytes("play fair")}}, "secret", true));
    MediaFileAttachment attachment(rig.environment.Device(), selection);
    rig.environment.AddDeviceCompanion(&attachment);
    EngineCreationParameters record{};
    record.DriverType = 9;
    record.WindowWidth = 320;
    record.WindowHeight = 240;
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_TRUE(rig.environment.CreateEnvironment(record));
        irr::io::IFileSystem* files = rig.environment.Device().Device()->getFileSystem();
        EXPECT_TRUE(files->existFile("Rules.txt"));
        EXPECT_FALSE(files->existFile("Missing.txt"));
        rig.environment.TeardownEnvironment();
    }
    // The companion is removed while the local attachment still exists, since the environment was
    // given only its address.
    rig.environment.RemoveDeviceCompanion(&attachment);
}

}  // namespace
}  // namespace tavn
