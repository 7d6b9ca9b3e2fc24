/*
 * Checks that a recall record survives being written as one line and read back, and that a field
 * reads as a number only when its whole value is an integer small enough to hold. Trailing
 * letters, a twenty-digit value or an absent name give nothing.
 */
#include "game/recall/RecallRecord.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wyndale {
namespace {

TEST(RecallRecordTest, AnyValueTravelsInOnePrintableLine) {
    std::string everyByte;
    // Every char value from 0 to 255 goes into one field, including NUL, newline and non-ASCII
    // bytes, so the line can stay printable only if the writer encodes them.
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    const RecallRecord record{7, 3, "2026-12-13T10:04:21.125", "deal",
                              {{"best", everyByte}, {"empty", ""}, {"sum", "a=b"}, {"spaced", " % "}}};
    const std::string line = FormatRecallLine(record);
    ASSERT_TRUE(line.ends_with('\n'));
    const std::string body = line.substr(0, line.size() - 1);
    // Only the final newline may fall outside space to tilde, so the body is checked byte by byte.
    EXPECT_TRUE(std::ranges::all_of(body, [](char c) { return c >= ' ' && c < 0x7f; })) << body;

    // The parser is given the line without its newline.
    const auto read = ParseRecallLine(body);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->game, 7u);
    EXPECT_EQ(read->sequence, 3u);
    EXPECT_EQ(read->time, record.time);
    EXPECT_EQ(read->event, record.event);
    ASSERT_EQ(read->fields.size(), record.fields.size());
    for (size_t i = 0; i < record.fields.size(); ++i) {
        EXPECT_EQ(read->fields[i].name, record.fields[i].name);
        EXPECT_EQ(read->fields[i].value, record.fields[i].value);
    }
}

TEST(RecallRecordTest, NumbersAreReadOnlyWhole) {
    // "12x" has trailing letters, and "big" exceeds even a 64-bit signed integer, so neither reads
    // as a number.
    const RecallRecord record{1, 0, "t", "touch", {{"score", "1500"}, {"card", "12x"}, {"big", "99999999999999999999"}}};
    EXPECT_EQ(record.Number("score"), 1500);
    EXPECT_EQ(record.Number("card"), std::nullopt);
    EXPECT_EQ(record.Number("big"), std::nullopt);
    EXPECT_EQ(record.Number("absent"), std::nullopt);
}

}  // namespace
}  // namespace wyndale
