/*
 * Checks SaveData's byte layout: five values written little-endian with no padding, and a short
 * input that fills only the fields its bytes reach while the other fields keep their values.
 */
#include "base/SaveData.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

TEST(SaveData, HoldsFiveRawLittleEndianValues) {
    // The fourth value takes a single byte, so the file is 4 + 4 + 4 + 1 + 4 = 17 bytes.
    const SaveData data{0x01020304, 250, 0xAABBCCDD, 1, 0x11223344};
    EXPECT_EQ(data.Serialise(), (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 250, 0, 0, 0, 0xDD, 0xCC, 0xBB, 0xAA, 1,
                                                       0x44, 0x33, 0x22, 0x11}));
}

TEST(SaveData, ShortFileFillsWhatItHoldsAndLeavesTheRest) {
    const std::vector<uint8_t> full = SaveData{1, 2, 0x00030303, 1, 5}.Serialise();
    SaveData data{9, 9, 0x09090909, 9, 9};
    data.Deserialise({full.begin(), full.begin() + 10});  // two values and two bytes of the third
    EXPECT_EQ(data.recordRun, 1u);
    EXPECT_EQ(data.cashpotPrize, 2u);
    // Bytes 03 03 replace the two low bytes of 0x09090909, giving 0x09090303.
    EXPECT_EQ(data.cashpotValue, 0x09090303u);
    EXPECT_EQ(data.cashpotFalling, 9);
    EXPECT_EQ(data.resetDeadline, 9u);
}

}  // namespace
}  // namespace tavn
