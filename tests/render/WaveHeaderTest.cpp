// The WAV header rules: which files are accepted and where their sample data is found.
#include "base/ByteStream.h"
#include "render/WaveHeader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavn {
namespace {

// The defaults build a valid PCM file: 12 bytes of RIFF header, 8 for the format chunk header, 16
// of format, and 8 for the data header, so the samples start at 44.
struct WaveLayout {
    std::string riff = "RIFF";
    std::string wave = "WAVE";
    std::string fmt = "fmt ";
    uint16_t tag = 1;
    uint32_t formatSize = 16;    // 18 adds a 2-byte extra size field
    std::string between;         // chunks between the format chunk and the data chunk
    uint32_t dataSize = 8;       // recorded size
    // Setting dataBytes separately from dataSize lets a case record more data than actually
    // follows.
    size_t dataBytes = 8;        // bytes actually following
};

std::vector<uint8_t> Build(const WaveLayout& layout) {
    ByteWriter writer;
    writer.WriteText(layout.riff);
    // The RIFF size is written as 0, and the accepted cases show that the reader does not require
    // it to match.
    writer.WriteU32(0);
    writer.WriteText(layout.wave);
    writer.WriteText(layout.fmt);
    writer.WriteU32(layout.formatSize);
    writer.WriteU16(layout.tag);
    // The values are 2 channels, 22050 samples a second, 88200 = 22050 × 4 bytes a second, a block
    // of 4 and 16 bits; the test checks each of them.
    writer.WriteU16(2);
    writer.WriteU32(22050);
    writer.WriteU32(88200);
    writer.WriteU16(4);
    writer.WriteU16(16);
    // Each byte of format size beyond 16 is written as zero, so 18 adds two bytes and moves the
    // samples to 46.
    for (uint32_t extra = 16; extra < layout.formatSize; ++extra) writer.WriteU8(0);
    writer.WriteText(layout.between);
    writer.WriteText("data");
    writer.WriteU32(layout.dataSize);
    for (size_t i = 0; i < layout.dataBytes; ++i) writer.WriteU8(static_cast<uint8_t>(i + 1));
    return writer.Bytes();
}

// The chunk is built as its id, a four-byte little-endian size, and then size bytes of 'x'. Only
// the two low size bytes are written, so sizes above 65535 cannot be represented.
std::string Chunk(const std::string& id, size_t size) {
    std::string chunk = id;
    chunk += static_cast<char>(size & 0xff);
    chunk += static_cast<char>((size >> 8) & 0xff);
    chunk += std::string(2, '\0');
    return chunk + std::string(size, 'x');
}

struct HeaderCase {
    const char* what;
    WaveLayout layout;
    // An empty value means the header must be refused.
    std::optional<size_t> dataOffset;  // nothing: refused
};

class WaveHeaderCases : public testing::TestWithParam<HeaderCase> {};

TEST_P(WaveHeaderCases, AcceptsOrRefuses) {
    const HeaderCase& c = GetParam();
    const auto header = ReadWaveHeader(Build(c.layout));
    ASSERT_EQ(header.has_value(), c.dataOffset.has_value()) << c.what;
    if (!header) return;
    EXPECT_EQ(header->dataOffset, *c.dataOffset) << c.what;
    EXPECT_EQ(header->dataSize, c.layout.dataSize) << c.what;
    EXPECT_EQ(header->format.channels, 2);
    EXPECT_EQ(header->format.samplesPerSecond, 22050u);
    EXPECT_EQ(header->format.averageBytesPerSecond, 88200u);
    EXPECT_EQ(header->format.blockAlign, 4);
    EXPECT_EQ(header->format.bitsPerSample, 16);
}

WaveLayout With(void (*change)(WaveLayout&)) {
    WaveLayout layout;
    change(layout);
    return layout;
}

// Worked offsets: with an 18-byte format chunk, "data" sits at 38 and the samples at 46. A 26-byte
// LIST chunk moves them to 46 + 8 + 26 = 80. With "dd" in between, the scan restarts on the second
// 'd' and again on the third, finds "data" at 40, and the samples start at 48. A 268-byte junk
// chunk pushes "data" past the 256-byte scan.
INSTANTIATE_TEST_SUITE_P(
    Wav, WaveHeaderCases,
    testing::Values(
        HeaderCase{"plain 16-byte format chunk", WaveLayout{}, 44},
        HeaderCase{"18-byte format chunk: data found by scanning", With([](WaveLayout& l) { l.formatSize = 18; }), 46},
        HeaderCase{"LIST after a 16-byte format chunk is refused",
                   With([](WaveLayout& l) { l.between = Chunk("LIST", 26); }), std::nullopt},
        HeaderCase{"LIST after an 18-byte format chunk is skipped by the scan",
                   With([](WaveLayout& l) { l.formatSize = 18; l.between = Chunk("LIST", 26); }), 80},
        HeaderCase{"a partial match restarts on the byte that broke it",
                   With([](WaveLayout& l) { l.formatSize = 18; l.between = "dd"; }), 48},
        HeaderCase{"data beyond the 256-byte scan is refused",
                   With([](WaveLayout& l) { l.formatSize = 18; l.between = Chunk("junk", 260); }), std::nullopt},
        HeaderCase{"not RIFF", With([](WaveLayout& l) { l.riff = "RIFX"; }), std::nullopt},
        HeaderCase{"not WAVE", With([](WaveLayout& l) { l.wave = "AVI "; }), std::nullopt},
        HeaderCase{"no format chunk first", With([](WaveLayout& l) { l.fmt = "LIST"; }), std::nullopt},
        HeaderCase{"float samples are not PCM", With([](WaveLayout& l) { l.tag = 3; }), std::nullopt},
        HeaderCase{"data size 0", With([](WaveLayout& l) { l.dataSize = 0; l.dataBytes = 0; }), std::nullopt},
        HeaderCase{"short data is still a header", With([](WaveLayout& l) { l.dataSize = 1000; }), 44}));

TEST(WaveHeader, CutFilesAreRefusedWithoutReadingPastTheEnd) {
    const std::vector<uint8_t> whole = Build(WaveLayout{});
    // Every length here is shorter than the 44-byte header.
    for (size_t length : {0u, 20u, 35u, 36u, 40u, 43u}) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        EXPECT_FALSE(ReadWaveHeader(cut).has_value()) << length;
    }
}

}  // namespace
}  // namespace tavn
