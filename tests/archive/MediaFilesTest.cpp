// The file reader: members of the armed archive read from memory, disk files otherwise; what a
// missing member, a wrong password, damage, a cut-short archive or a compressed member give; reads
// and seeks at the end; resolve-and-open from several threads at once, and extraction while the
// archive is replaced.
#include "MediaArchives.h"

#include "archive/ArchiveMember.h"
#include "archive/ArmedArchive.h"
#include "archive/MediaFiles.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tavn {
namespace {

const std::string kPassword = "secret";

class MediaFilesTest : public ::testing::Test {
protected:
    // Every test starts with data.fsp, which has encrypted headers and holds four members. "Card"
    // is stored before "Card-1.png", and notes.txt is empty.
    MediaFilesTest() {
        selection.SetArchiveName("data.fsp");
        selection.SetPassword(kPassword);
        EXPECT_TRUE(test::MakeRar(folder.File("data.fsp"),
                                  {{"Deck-1.txt", test::Bytes("first deck\n")},
                                   {"Card", test::Bytes("stored under a short name")},
                                   {"Card-1.png", test::Bytes("card one bytes")},
                                   {"notes.txt", test::Bytes("")}},
                                  kPassword, true));
    }

    // The buffer is 8 bytes larger than Size. The string is then cut to the count Read returns, so
    // it holds exactly the bytes read, up to Size plus 8.
    static std::string ReadAll(FileReader& reader) {
        std::string text(static_cast<size_t>(reader.Size()) + 8, '\0');
        text.resize(reader.Read(text.data(), text.size()));
        return text;
    }

    test::TestFolder folder;
    ArchiveSelection selection;
};

// The explicit "data.fsp::" form goes through the same lookup as a plain name and gives the same
// member.
TEST_F(MediaFilesTest, ArmedArchiveMembersReadFromMemory) {
    struct Case {
        const char* requested;
        const char* text;
    };
    const Case cases[] = {
        {"Deck-1.txt", "first deck\n"},
        {"deck-1.TXT", "first deck\n"},                          // without regard to case
        {"Card-1.png", "stored under a short name"},             // "Card" is a leading part and comes first
        {"data.fsp::Card-1.png", "stored under a short name"},
        {"notes.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        OpenedFile opened = OpenMediaFile(c.requested, selection);
        ASSERT_TRUE(opened.reader);
        EXPECT_FALSE(opened.memberMissing);
        EXPECT_EQ(opened.reader->Origin(), FileReader::Source::Memory);
        EXPECT_EQ(ReadAll(*opened.reader), c.text);
    }
}

// A folder entry never matches, even when its name equals the request. "deck/Card-2.png" reads,
// while "deck" alone counts as a missing member.
TEST_F(MediaFilesTest, FolderEntriesNeverMatch) {
    sys::rar::RarWriter writer(sys::rar::RarWriteOptions{kPassword, false, test::kTestKdf, {}});
    ASSERT_TRUE(writer.AddFolder("deck"));
    ASSERT_TRUE(writer.Add("deck/Card-2.png", test::Bytes("card two")));
    ASSERT_TRUE(writer.WriteTo(folder.File("folders.fsp")));
    OpenedFile opened = OpenMediaFile("folders.fsp::deck/Card-2.png", selection);
    ASSERT_TRUE(opened.reader);
    EXPECT_EQ(ReadAll(*opened.reader), "card two");
    EXPECT_TRUE(OpenMediaFile("folders.fsp::deck", selection).memberMissing);
}

// Size 10 is the loose file's length, not the 11 bytes of the archive member.
TEST_F(MediaFilesTest, LooseFileWinsOverTheArchive) {
    test::WriteText(folder.File("Deck-1.txt"), "loose deck");
    OpenedFile opened = OpenMediaFile("Deck-1.txt", selection);
    ASSERT_TRUE(opened.reader);
    EXPECT_EQ(opened.reader->Origin(), FileReader::Source::Disk);
    EXPECT_EQ(opened.reader->Size(), 10u);
    EXPECT_EQ(ReadAll(*opened.reader), "loose deck");
}

TEST_F(MediaFilesTest, FailuresAndMissingMembers) {
    test::WriteBytes(folder.File("damaged.fsp"), {'R', 'a', 'r', '!', 0x1A, 0x07, 0x01, 0x00, 1, 2, 3, 4, 5, 6});
    // other.fsp is encrypted with a password other than the selection's.
    ASSERT_TRUE(test::MakeRar(folder.File("other.fsp"), {{"a.txt", test::Bytes("other password")}}, "not ours"));
    struct Case {
        const char* requested;
        bool open;            // a reader is handed out
        bool memberMissing;   // an empty one standing for a missing member
    };
    // A missing member or missing archive gives an empty reader flagged memberMissing. An archive
    // that cannot be read gives no reader at all.
    const Case cases[] = {
        {"Deck-9.txt", true, true},              // not in the archive
        {"missing.fsp::a.txt", true, true},      // no such archive
        {"damaged.fsp::a.txt", false, false},    // the archive is damaged
        {"other.fsp::a.txt", false, false},      // wrong password
        {"Deck", true, true},                    // stored names longer than the request never match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        OpenedFile opened = OpenMediaFile(c.requested, selection);
        EXPECT_EQ(opened.reader != nullptr, c.open);
        EXPECT_EQ(opened.memberMissing, c.memberMissing);
        // A reader handed out for a missing member must be empty.
        if (opened.reader) {
            EXPECT_EQ(opened.reader->Size(), 0u);
        }
    }
    EXPECT_FALSE(OpenMediaFile(nullptr, selection).reader);
    // With no archive armed, OpenFileReader reads only from disk, so an empty name or an absent
    // file gives no reader.
    CReadFile_SetRARArchiveFilenameAndPassword(nullptr, nullptr);
    EXPECT_FALSE(OpenFileReader("").reader);
    EXPECT_FALSE(OpenFileReader("no-such-file.txt").reader);
}

// With the end header cut off, members before the cut still read. A name that is not found gives
// no reader rather than a missing-member reader. The damage is reported once, although the archive
// is opened four times.
TEST_F(MediaFilesTest, CutShortArchiveIsReportedOnceAndWhatIsLostFails) {
    std::vector<std::string> reports;
    SetArchiveDamageReporter([&](const std::string& message) { reports.push_back(message); });
    auto bytes = test::ReadBytes(folder.File("data.fsp"));
    bytes.resize(bytes.size() - 32);  // the encrypted end header: its IV and one block
    test::WriteBytes(folder.File("cut.fsp"), bytes);
    for (int reading = 0; reading < 2; ++reading) {
        OpenedFile opened = OpenMediaFile("cut.fsp::Deck-1.txt", selection);
        ASSERT_TRUE(opened.reader);
        EXPECT_EQ(ReadAll(*opened.reader), "first deck\n");
        EXPECT_FALSE(OpenMediaFile("cut.fsp::Deck-9.txt", selection).reader);  // it may have been in the lost part
    }
    // The reporter is cleared before the check so that it does not outlive the local vector it
    // appends to.
    SetArchiveDamageReporter(nullptr);
    EXPECT_EQ(reports, std::vector<std::string>{"cut.fsp: cut short: the end-of-archive header is missing"});
}

// Only stored members are read: the compressed archive's member gives no reader, while the stored
// one reads back its text. Both archives have no password and are armed directly with the exported
// setter.
TEST_F(MediaFilesTest, CompressedMemberIsNotOpen) {
    CReadFile_SetRARArchiveFilenameAndPassword(WYNDALE_SOURCE_DIR "/tests/data/rar/rar5_compressed.rar", "");
    EXPECT_FALSE(OpenFileReader("test.bin").reader);
    CReadFile_SetRARArchiveFilenameAndPassword(WYNDALE_SOURCE_DIR "/tests/data/rar/rar5_stored.rar", "");
    OpenedFile opened = OpenFileReader("helloworld.txt");
    ASSERT_TRUE(opened.reader);
    EXPECT_EQ(ReadAll(*opened.reader), "hello libarchive test suite!\n");
}

// The memory reader (an archive member) and the disk reader (a loose file) hold the same 64 bytes,
// and both must clip reads at the end.
TEST_F(MediaFilesTest, ReadsAndSeeksStopAtTheEnd) {
    const std::string text(64, 'x');
    ASSERT_TRUE(test::MakeRar(folder.File("big.fsp"), {{"m.bin", test::Bytes(text)}}));
    test::WriteText(folder.File("loose.bin"), text);
    for (const char* requested : {"big.fsp::m.bin", "loose.bin"}) {
        SCOPED_TRACE(requested);
        OpenedFile opened = OpenMediaFile(requested, selection);
        ASSERT_TRUE(opened.reader);
        FileReader& reader = *opened.reader;
        char buffer[100];
        ASSERT_TRUE(reader.Seek(54, false));
        EXPECT_EQ(reader.Read(buffer, 100), 10u);  // 100 asked 10 before the end
        EXPECT_EQ(reader.Position(), 64u);
        EXPECT_EQ(reader.Read(buffer, 100), 0u);
        // A relative seek of -4 from 64 gives 60.
        ASSERT_TRUE(reader.Seek(-4, true));
        EXPECT_EQ(reader.Position(), 60u);
        // Clamping of out-of-range seeks is checked on the memory reader only.
        if (reader.Origin() == FileReader::Source::Memory) {
            EXPECT_TRUE(reader.Seek(1000, true));   // relative past the end: at the end
            EXPECT_EQ(reader.Position(), 64u);
            EXPECT_TRUE(reader.Seek(1000, false));  // absolute past the end: at the end too
            EXPECT_EQ(reader.Position(), 64u);
            EXPECT_TRUE(reader.Seek(-1000, true));  // before the start: at the start
            EXPECT_EQ(reader.Position(), 0u);
            // Adding INT64_MAX to position 60 would overflow a signed 64-bit sum; the reader must
            // still end up where a read gives nothing.
            EXPECT_TRUE(reader.Seek(INT64_MAX, true));
            EXPECT_EQ(reader.Read(buffer, 100), 0u);
        }
    }
}

// Three threads open 40 times each, at once, from three sources: a marked archive, the default
// archive and a loose file. Any missing reader or wrong text counts as wrong.
TEST_F(MediaFilesTest, ThreadsResolvingAndOpeningAtOnceEachGetTheirOwnFile) {
    ASSERT_TRUE(test::MakeRar(folder.File("Sounds.fsp"), {{"win.wav", test::Bytes("sound bytes")}}, kPassword));
    test::WriteText(folder.File("loose.txt"), "loose text");
    auto worker = [this](const char* requested, const std::string& expected, int& wrong) {
        for (int round = 0; round < 40; ++round) {
            OpenedFile opened = OpenMediaFile(requested, selection);
            if (!opened.reader || ReadAll(*opened.reader) != expected) ++wrong;
        }
    };
    int wrongA = 0, wrongB = 0, wrongC = 0;
    std::thread a(worker, "Sounds.fsp::win.wav", "sound bytes", std::ref(wrongA));
    std::thread b(worker, "Deck-1.txt", "first deck\n", std::ref(wrongB));
    std::thread c(worker, "loose.txt", "loose text", std::ref(wrongC));
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(wrongA + wrongB + wrongC, 0);
}

// Two threads extract 60 times each while the main thread rewrites swap.fsp 20 times with
// alternating contents. Every extraction must find its member and give either the first or the
// second text whole.
TEST_F(MediaFilesTest, ThreadsExtractingWhileTheArchiveIsReplacedGetWholeMembers) {
    const test::NamedBytes first = {{"a.txt", test::Bytes("first a")}, {"b.txt", test::Bytes("first b")}};
    const test::NamedBytes second = {{"a.txt", test::Bytes("second a")}, {"b.txt", test::Bytes("second b")}};
    ASSERT_TRUE(test::MakeRar(folder.File("swap.fsp"), first, kPassword));
    auto reader = [](const std::string& member, int& wrong) {
        for (int round = 0; round < 60; ++round) {
            const ExtractedMember got = ExtractRarMember("swap.fsp", member, kPassword);
            const std::string text(got.bytes.begin(), got.bytes.end());
            // substr(0, 1) is the member's letter, so a.txt accepts "first a" or "second a".
            if (!got.Found() || (text != "first " + member.substr(0, 1) && text != "second " + member.substr(0, 1))) ++wrong;
        }
    };
    int wrongA = 0, wrongB = 0;
    std::thread a(reader, "a.txt", std::ref(wrongA));
    std::thread b(reader, "b.txt", std::ref(wrongB));
    for (int round = 0; round < 20; ++round)  // each a new file renamed over the old
        EXPECT_TRUE(test::MakeRar(folder.File("swap.fsp"), round % 2 ? first : second, kPassword));
    a.join();
    b.join();
    EXPECT_EQ(wrongA + wrongB, 0);
}

}  // namespace
}  // namespace tavn
