/*
 * Tests the game recall: GameRecall writes each game event as one checked text line in numbered
 * segment files, and ReadGameRecall reads them back as games. The fixture points a recall at a
 * scratch folder with a fake clock and collects failure reports. The tests cover a full round
 * trip, the line format, and torn, damaged or killed writes. They also cover how many games the
 * segments keep, that files are only ever appended to, stray events, and failures of the folder.
 */
#include "game/recall/GameRecall.h"

#include "game/recall/RecallReader.h"
#include "game/recall/RecallTestGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

namespace wyndale {
namespace {

namespace fs = std::filesystem;
using test::PlayTestGame;
using test::TestDeal;

class GameRecallTest : public ::testing::Test {
protected:
    GameRecall Recall() {
        // Each failure message GameRecall reports is kept for the test to inspect.
        return GameRecall(folder, [this](const std::string& message) { reports.push_back(message); }, clock);
    }

    // Reads at most count games. A failed read fails the test but returns an empty reading, so the
    // caller can go on.
    RecallReading Read(size_t count = 1000) const {
        std::string error;
        const auto reading = ReadGameRecall(folder, count, &error);
        EXPECT_TRUE(reading) << error;
        return reading.value_or(RecallReading{});
    }

    // Full path of the segment file with the given number.
    std::string Segment(uint64_t number) const { return (fs::path(folder) / RecallSegmentName(number)).string(); }

    // Every segment file by name with its bytes.
    std::map<std::string, std::string> Segments() const {
        std::map<std::string, std::string> segments;
        for (const auto& entry : fs::directory_iterator(folder)) {
            segments[entry.path().filename().string()] = tavn::test::ReadText(entry.path().string());
        }
        return segments;
    }

    // Plays games with a start and an end only.
    static void PlayShortGames(GameRecall& recall, int games) {
        for (int game = 0; game < games; ++game) {
            // Starts a game at level 0 and ends it at once, giving two records per game.
            recall.GameStarted(0, 1000, 50);
            recall.GameEnded(static_cast<uint32_t>(game), 1);
        }
    }

    tavn::test::TestFolder scratch;
    // Only a path: the folder is not created here.
    const std::string folder = scratch.File("variable");
    tavn::test::FakeClock clock;
    std::vector<std::string> reports;
};

TEST_F(GameRecallTest, AGameIsReadBackWithEveryEvent) {
    clock.local = {2026, 12, 0, 13, 10, 4, 21, 125};
    GameRecall recall = Recall();
    PlayTestGame(recall);

    const RecallReading reading = Read();
    EXPECT_EQ(reading.damagedLines, 0);
    ASSERT_EQ(reading.games.size(), 1u);
    const RecalledGame& game = reading.games[0];
    EXPECT_EQ(game.number, 1u);
    EXPECT_TRUE(game.started);
    EXPECT_EQ(game.startedAt, "2026-12-13T10:04:21.125");
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.target, 1500u);
    EXPECT_EQ(game.priceOfPlay, 100);

    // Three deals: round 1's first deal is rejected, and it carries the test best line. Round 1's
    // second deal and round 2's deal are accepted.
    ASSERT_EQ(game.deals.size(), 3u);
    const struct {
        int round, deck, index, first;
        std::string best;
        bool accepted;
    } deals[] = {{1, 3, 17, 5, test::kTestBestLine, false}, {1, 4, 2, 11, "1,2,3", true}, {2, 9, 0, 23, "", true}};
    for (size_t i = 0; i < game.deals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(game.deals[i].round, deals[i].round);
        EXPECT_EQ(game.deals[i].deckNumber, deals[i].deck);
        EXPECT_EQ(game.deals[i].dealIndex, deals[i].index);
        EXPECT_TRUE(game.deals[i].cardsRead);
        EXPECT_EQ(game.deals[i].cards, TestDeal(deals[i].first));
        EXPECT_EQ(game.deals[i].bestLine, deals[i].best);
        EXPECT_EQ(game.deals[i].accepted, deals[i].accepted);
    }

    // All 17 records in the order written. Each expectation checks only the fields listed, by
    // name.
    const struct {
        std::string_view event;
        std::vector<RecallField> fields;
    } expected[] = {
        {recall_event::kStart, {{"level", "2"}, {"target", "1500"}, {"price", "100"}}},
        {recall_event::kDeal, {{"round", "1"}, {"deck", "3"}, {"index", "17"}}},
        {recall_event::kDealAnswer, {{"answer", "rejected"}}},
        {recall_event::kDeal, {{"round", "1"}, {"deck", "4"}, {"index", "2"}}},
        {recall_event::kDealAnswer, {{"answer", "accepted"}}},
        {recall_event::kTouch, {{"position", "27"}, {"card", "38"}, {"result", "played"}, {"score", "120"}}},
        {recall_event::kTouch, {{"position", "3"}, {"card", "50"}, {"result", "wrong"}, {"score", "95"}}},
        {recall_event::kStock, {{"waste", "12"}, {"score", "70"}}},
        {recall_event::kHint, {{"left", "2"}}},
        {recall_event::kRoundEnd,
         {{"ending", "cleared"}, {"bonus", "300"}, {"score", "1800"}, {"outcome", "offer-prize"}, {"next-target", "2100"}}},
        {recall_event::kPrizeOffer, {{"step", "0"}, {"amount", "100"}}},
        {recall_event::kPrizeAnswer, {{"answer", "gambled"}}},
        {recall_event::kDeal, {{"round", "2"}, {"deck", "9"}, {"index", "0"}}},
        {recall_event::kDealAnswer, {{"answer", "accepted"}}},
        {recall_event::kRoundEnd,
         {{"ending", "timed-out"}, {"bonus", "0"}, {"score", "2200"}, {"outcome", "pay-prize"}, {"next-target", "0"}}},
        {recall_event::kPaid, {{"amount", "250"}, {"tickets", "1"}, {"cashpot", "no"}}},
        {recall_event::kEnd, {{"score", "2200"}, {"rounds", "2"}}},
    };
    ASSERT_EQ(game.records.size(), std::size(expected));
    for (size_t i = 0; i < game.records.size(); ++i) {
        SCOPED_TRACE(expected[i].event);
        EXPECT_EQ(game.records[i].game, 1u);
        // Sequence numbers run from 0 within the game without a gap.
        EXPECT_EQ(game.records[i].sequence, i);
        EXPECT_EQ(game.records[i].event, expected[i].event);
        for (const RecallField& field : expected[i].fields) EXPECT_EQ(game.records[i].Text(field.name), field.value);
    }
    // Summary fields come from the paid record and the end record.
    EXPECT_EQ(game.paid, 250);
    EXPECT_EQ(game.tickets, 1);
    EXPECT_TRUE(game.ended);
    EXPECT_EQ(game.finalScore, 2200u);
    EXPECT_EQ(game.rounds, 2);
    EXPECT_EQ(game.missingRecords, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(GameRecallTest, EveryLineIsOneRecordOfPlainText) {
    GameRecall recall = Recall();
    PlayTestGame(recall);
    const std::string text = tavn::test::ReadText(Segment(1));
    // One line feed per record, 17 in all, and every other byte is printable ASCII.
    EXPECT_EQ(std::ranges::count(text, '\n'), 17);
    EXPECT_TRUE(std::ranges::all_of(text, [](char c) { return c == '\n' || (c >= ' ' && c < 0x7f); }));
    // The best-line field is percent-escaped: %20, %25 and %0D stand for a space, a percent sign
    // and a carriage return. The line's crc field follows it.
    EXPECT_NE(text.find(" best=27,26,T,25%20%25x%0D crc="), std::string::npos) << text;
}

TEST_F(GameRecallTest, ATornLastRecordIsIgnoredAndTheNextOneStandsApart) {
    {
        GameRecall recall = Recall();
        PlayTestGame(recall);
    }
    const std::string whole = tavn::test::ReadText(Segment(1));
    // Searching back from size - 2 skips the final line feed, so this finds the start of the last
    // line.
    const size_t lastLine = whole.rfind('\n', whole.size() - 2) + 1;
    // Cutting at lastLine drops the last record whole, leaving no damaged line. Any later cut
    // leaves part of it, which counts as one damaged line. Either way the end record is lost, so
    // the game is not ended.
    for (size_t cut = lastLine; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        tavn::test::WriteText(Segment(1), whole.substr(0, cut));
        RecallReading reading = Read();
        ASSERT_EQ(reading.games.size(), 1u);
        EXPECT_EQ(reading.games[0].records.size(), 16u) << "the records before the torn one are kept";
        EXPECT_FALSE(reading.games[0].ended);
        EXPECT_EQ(reading.damagedLines, cut > lastLine ? 1 : 0);

        GameRecall restarted = Recall();
        restarted.GameStarted(1, 900, 50);
        reading = Read();
        ASSERT_EQ(reading.games.size(), 2u);
        // Only when the cut removed just the line feed does the restart's first write complete the
        // torn line into a 17th record.
        const bool onlyTheFeedWasLost = cut + 1 == whole.size();
        EXPECT_EQ(reading.games[0].records.size(), onlyTheFeedWasLost ? 17u : 16u)
            << "a line that lacked only its line feed is whole once the next record closes it";
        EXPECT_EQ(reading.games[1].number, 2u) << "game numbers go on from the record";
        EXPECT_TRUE(reading.games[1].started);
        EXPECT_EQ(reading.games[1].level, 1);
    }
}

TEST_F(GameRecallTest, ADamagedMiddleLineIsSkipped) {
    {
        GameRecall recall = Recall();
        PlayTestGame(recall);
    }
    const std::string whole = tavn::test::ReadText(Segment(1));
    const size_t touch = whole.find(" touch ");
    const size_t lineEnd = whole.find('\n', touch);
    const struct {
        const char* what;
        std::string text;
    } damages[] = {
        {"a digit changed", whole.substr(0, touch - 1) + (whole[touch - 1] == '9' ? "8" : "9") + whole.substr(touch)},
        {"the checksum changed", whole.substr(0, lineEnd - 1) + (whole[lineEnd - 1] == '0' ? "1" : "0") + whole.substr(lineEnd)},
        {"a byte zeroed", whole.substr(0, touch + 3) + std::string(1, '\0') + whole.substr(touch + 4)},
        {"half the line lost", whole.substr(0, touch) + whole.substr((touch + lineEnd) / 2)},
    };
    // Each damage spoils only the first touch line. The reader skips it, counts the gap in
    // sequence numbers as one missing record, and still reads the rest of the game.
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        tavn::test::WriteText(Segment(1), damage.text);
        const RecallReading reading = Read();
        EXPECT_EQ(reading.damagedLines, 1);
        ASSERT_EQ(reading.games.size(), 1u);
        const RecalledGame& game = reading.games[0];
        EXPECT_EQ(game.records.size(), 16u);
        EXPECT_EQ(game.missingRecords, 1);
        EXPECT_EQ(game.deals.size(), 3u);
        EXPECT_TRUE(game.ended);
        EXPECT_EQ(game.finalScore, 2200u);
    }
}

// After each of 250 short games, at least the last 100 games (or all games, if fewer were played)
// are kept, and at most 200. They are contiguous and end with the game just played.
TEST_F(GameRecallTest, AtLeastTheLastHundredGamesAreKeptAndNoMore) {
    GameRecall recall = Recall();
    for (int played = 1; played <= 250; ++played) {
        PlayShortGames(recall, 1);
        const RecallReading reading = Read();
        const size_t kept = reading.games.size();
        ASSERT_GE(kept, std::min<size_t>(played, 100)) << played;
        ASSERT_LE(kept, 200u) << played;
        ASSERT_EQ(reading.games.back().number, static_cast<uint64_t>(played));
        ASSERT_EQ(reading.games.front().number, played - kept + 1) << "the kept games run without a gap";
    }
    const auto segments = Segments();
    // Segment 1 has been removed and segments 2 and 3 remain. The oldest game kept is 101, and a
    // read of 30 gives 250 - 30 + 1 = 221 onward.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_TRUE(segments.contains(RecallSegmentName(2)));
    EXPECT_TRUE(segments.contains(RecallSegmentName(3)));
    EXPECT_EQ(Read().games.front().number, 101u);
    EXPECT_EQ(Read(30).games.front().number, 221u);
    EXPECT_TRUE(reports.empty());
}

// Six runs of 45 short games plus the test game each. Every segment that survives still begins
// with the bytes it held before, and removed segments are skipped. The last game is 6 × 46 = 276.
TEST_F(GameRecallTest, NoByteWrittenIsEverRewritten) {
    std::map<std::string, std::string> before;
    for (int step = 0; step < 6; ++step) {
        GameRecall recall = Recall();  // a new run each step
        PlayShortGames(recall, 45);
        PlayTestGame(recall);
        const auto after = Segments();
        for (const auto& [name, bytes] : before) {
            if (!after.contains(name)) continue;
            EXPECT_TRUE(after.at(name).starts_with(bytes)) << name << " after step " << step;
        }
        before = after;
    }
    EXPECT_EQ(Read().games.back().number, 6u * 46u);
}

// The hint before any start, and the payment after the end, each form a game that was never
// started. The started game sits between them.
TEST_F(GameRecallTest, EventsOutsideAGameAreKeptAsAGameOfTheirOwn) {
    GameRecall recall = Recall();
    recall.HintShown(3);
    recall.GameStarted(1, 800, 50);
    recall.GameEnded(10, 1);
    recall.Paid(100, 0, true);
    const RecallReading reading = Read();
    ASSERT_EQ(reading.games.size(), 3u);
    EXPECT_FALSE(reading.games[0].started);
    EXPECT_EQ(reading.games[0].records.at(0).event, recall_event::kHint);
    EXPECT_TRUE(reading.games[1].started);
    EXPECT_TRUE(reading.games[1].ended);
    EXPECT_FALSE(reading.games[2].started);
    EXPECT_EQ(reading.games[2].paid, 100);
}

// Writes games until killed.
[[noreturn]] void RecordForever(const std::string& folder) {
    GameRecall recall(folder);
    for (;;) PlayTestGame(recall);
}

// A forked child writes games without stopping. The parent waits until a new game is visible,
// waits a further random 0 to 30 ms, then kills the child with SIGKILL. Whatever line was being
// written, the record must read with no missing records and consecutive game numbers, and a new
// run must number on from it.
TEST_F(GameRecallTest, AKillWhileWritingLeavesAReadableRecord) {
    fs::create_directory(folder);
    const auto lastNumber = [this] {
        const RecallReading reading = Read();
        return reading.games.empty() ? 0 : reading.games.back().number;
    };
    // A fixed seed gives repeatable kill delays.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayMs(0, 30);
    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE(attempt);
        const uint64_t before = lastNumber();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) RecordForever(folder);
        while (lastNumber() == before) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaps the child and confirms it died from the signal.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        RecallReading reading = Read();
        EXPECT_LE(reading.damagedLines, 1) << "at most the line being written is torn";
        for (size_t i = 0; i < reading.games.size(); ++i) {
            EXPECT_EQ(reading.games[i].missingRecords, 0);
            if (i > 0) {
                EXPECT_EQ(reading.games[i].number, reading.games[i - 1].number + 1);
            }
        }
        const uint64_t killedGame = lastNumber();
        EXPECT_GT(killedGame, before);

        GameRecall restarted = Recall();
        PlayTestGame(restarted);
        reading = Read();
        const RecalledGame& last = reading.games.back();
        EXPECT_EQ(last.records.size(), 17u);
        EXPECT_TRUE(last.ended);
        EXPECT_EQ(last.number, killedGame + 1) << "the next run numbers on from the killed game";
    }
}

TEST_F(GameRecallTest, AMissingOrUnreadableFolderIsAClearError) {
    tavn::test::WriteText(scratch.File("plain"), "not a folder");
    // Both a path that does not exist and a plain file must fail, with the path named in the
    // error.
    for (const std::string& path : {scratch.File("absent"), scratch.File("plain")}) {
        std::string error;
        EXPECT_FALSE(ReadGameRecall(path, 10, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

// With a file occupying the folder's path, every write of the game fails, but only the first
// failure is reported. Once the file is removed, the next start is written, and it takes number 2
// because the lost game kept number 1.
TEST_F(GameRecallTest, AFailedWriteIsReportedOnceAndPlayGoesOn) {
    GameRecall recall = Recall();
    tavn::test::WriteText(folder, "a file where the folder should be");
    PlayTestGame(recall);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot record the game's start"), std::string::npos) << reports[0];

    fs::remove(folder);
    recall.GameStarted(0, 1000, 50);
    EXPECT_EQ(reports.size(), 1u);
    const RecallReading reading = Read();
    ASSERT_EQ(reading.games.size(), 1u);
    EXPECT_EQ(reading.games[0].number, 2u) << "the game lost to the failure keeps its number";
}

}  // namespace
}  // namespace wyndale
