// The scene's items by name: a name the media library does not hold, or an item of another kind,
// is none, never the item the library found last.
#include "base/SystemServices.h"
#include "game/scene/NamedMedia.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace wyndale {
namespace {

struct Marker {
    int copy = 0;
};
struct OtherKind {};

class NamedMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(library.LoadMedia(kTable, false), 3);
        for (int copy = 0; copy < 2; ++copy) library.SetMedia("Marker", copy, tavn::MediaObject(std::make_unique<Marker>(Marker{copy})));
    }
    void TearDown() override { library.FreeMedia(); }

    static inline const std::vector<tavn::MediaEntry> kTable = {{"Marker", nullptr, 2, {}}, {"Empty", nullptr, 1, {}}};

    tavn::test::FakeClock clock;
    tavn::SystemServices services{clock};
    tavn::CMediaLibrary library{services, tavn::MediaDevices{}};
};

TEST_F(NamedMediaTest, FindsEachCopyOfItsNameAndNothingElse) {
    ASSERT_NE(FindNamed<Marker>(library, "Marker", 1), nullptr);
    EXPECT_EQ(FindNamed<Marker>(library, "Marker", 1)->copy, 1);
    EXPECT_EQ(FindNamed<Marker>(library, "Marker")->copy, 0);

    ASSERT_NE(library.FindMedia<Marker>("Missing", 0), nullptr) << "the library alone gives the item found last";
    EXPECT_EQ(FindNamed<Marker>(library, "Missing"), nullptr);
    EXPECT_EQ(FindNamed<OtherKind>(library, "Marker"), nullptr);
    EXPECT_EQ(FindNamed<Marker>(library, "Empty"), nullptr);
}

}  // namespace
}  // namespace wyndale
