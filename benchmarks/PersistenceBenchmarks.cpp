// What the game does per frame or between games, timed: timer reads, settings lookups, the
// saves of every file after a game (each flushed to disk), one record of the game recall (flushed
// to disk as a touch writes it), and the name filter.
//
//   build/benchmarks/wyndale-benchmarks   (run from any folder; files go to a temporary folder)

#include "base/SystemServices.h"
#include "base/Timer.h"
#include "game/GameSettingsDefinition.h"
#include "game/recall/GameRecall.h"
#include "persist/GameSettingsFile.h"
#include "persist/HighScoreTable.h"
#include "persist/Journal.h"
#include "persist/SettingsStore.h"
#include "text/ProfanityFilter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

const tavn::BuiltInBlockFormat kFormat{std::string(70, 'S'), std::string(30, 'E'), "ScrambleKey"};

// A temporary working folder for the run, removed at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wyndale-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder() {
        std::filesystem::current_path("/");
        std::filesystem::remove_all(path_);
    }

private:
    std::string path_;  // the folder
};

void TimerExpiredAndElapsed(benchmark::State& state) {
    tavn::Timer timer;
    timer.Set(75.0f, 0, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(timer.Expired());
        benchmark::DoNotOptimize(timer.Elapsed());
    }
}
BENCHMARK(TimerExpiredAndElapsed);

void SettingsLookupOfThirtyEntries(benchmark::State& state) {
    ScratchFolder folder;
    std::ofstream ini("User.ini");
    for (int i = 0; i < 30; ++i) ini << "[Setting" << i << "]=[" << i << "]\n";
    ini.close();
    tavn::SystemServices services;
    const std::vector<uint8_t> block = tavn::BuiltInEntries::Encode(std::vector<std::string>(11, "\x01"), kFormat);
    tavn::SettingsStore settings(services, block, kFormat);
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings.Lookup("Setting29", tavn::SettingsStore::Kind::Text));
        benchmark::DoNotOptimize(settings.BuiltInFirstByte("11"));
    }
}
BENCHMARK(SettingsLookupOfThirtyEntries);

// The saves the session makes after every game, in its order.
void SavesAfterAGame(benchmark::State& state) {
    ScratchFolder folder;
    tavn::SystemServices services;
    services.SetVariablePath("variable");
    tavn::HighScoreTable highScores(services);
    highScores.Load();
    highScores.SetSize(10);
    tavn::GameSettingsFile gameSettings(services, wyndale::MakeGameSettingsDefinition({}));
    tavn::Journal journal(services, std::string(68, 'C'));
    for (auto _ : state) {
        journal.Add("Total Game Plays", 1);
        highScores.Save();
        services.WriteSaveData();
        gameSettings.Save();
        journal.Save();
    }
}
BENCHMARK(SavesAfterAGame)->Unit(benchmark::kMillisecond);

// One record as the game writes it while the player waits: a touch (the most frequent) and a deal
// (the longest line). Each is on disk when the call returns.
void RecallRecordOfATouch(benchmark::State& state) {
    ScratchFolder folder;
    wyndale::GameRecall recall("variable");
    recall.GameStarted(2, 1500, 100);
    uint32_t score = 0;
    for (auto _ : state) recall.CardTouched(12, 33, true, score += 10);
}
BENCHMARK(RecallRecordOfATouch)->Unit(benchmark::kMicrosecond);

void RecallRecordOfADeal(benchmark::State& state) {
    ScratchFolder folder;
    wyndale::GameRecall recall("variable");
    recall.GameStarted(2, 1500, 100);
    wyndale::Deal deal{};
    for (int position = 0; position < wyndale::kDealCards; ++position) deal[position] = static_cast<uint8_t>(position);
    for (auto _ : state) recall.Dealt(1, 7, 123, deal, "27,26,T,25,24,T,T,23,22,21,20,T,19,18,17,16,T,15,14,13,12");
}
BENCHMARK(RecallRecordOfADeal)->Unit(benchmark::kMicrosecond);

void OffensiveNameCheck(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tavn::IsOffensiveName("Jonathan Smithers"));
}
BENCHMARK(OffensiveNameCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
