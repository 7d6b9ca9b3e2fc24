// The kit's steps in order, each reporting its own failure, and the deck solver's figures.
#include "MediaKit.h"

#include "TerminalConfig.h"
#include "art/Artwork.h"
#include "decks/DeckGrader.h"
#include "fonts/FontShelf.h"
#include "sounds/SoundBank.h"

#include <cstdio>

namespace wyndale::mediakit {

namespace {

// Prints the solver's throughput, the histogram of best remaining counts and the files' sizes.
void PrintFigures(const DeckGrader& grader, int workers) {
    const GradingFigures& figures = grader.Figures();
    const double graded = static_cast<double>(figures.dealsGraded);
    const double solved = static_cast<double>(figures.dealsSolved);
    // Averages a count over the solved deals and gives 0 when none were solved, so an empty run
    // prints zeros instead of dividing by zero; for example, 3000 solver nodes over 10 solved
    // deals prints 300.
    const auto perDeal = [solved](uint64_t count) { return solved > 0 ? static_cast<double>(count) / solved : 0.0; };
    // The rate divides solved deals, not graded ones, by the seconds, so it measures the solver
    // alone.
    std::printf("decks: %llu deals graded, %llu solved in %.1f s by %d worker(s): %.0f deals/s, %.0f tableaus swept "
                "and %.0f solver nodes a deal\n",
                static_cast<unsigned long long>(figures.dealsGraded), static_cast<unsigned long long>(figures.dealsSolved),
                figures.seconds, workers, figures.seconds > 0 ? solved / figures.seconds : 0.0,
                perDeal(figures.tableausSwept), perDeal(figures.statesVisited));
    std::printf("decks: cannot be cleared %llu (%.2f %%)\n", static_cast<unsigned long long>(figures.unclearable),
                graded > 0 ? 100.0 * static_cast<double>(figures.unclearable) / graded : 0.0);
    std::printf("decks: best remaining count of the deals graded:\n");
    // The loop starts at 1, so bestRemaining[0] is never printed; remaining counts above
    // kDeckFiles are flagged because no deck file takes them.
    for (int remaining = 1; remaining <= kMostRemaining; ++remaining) {
        const uint64_t count = figures.bestRemaining[remaining];
        std::printf("  %2d: %6llu (%.2f %%)%s\n", remaining, static_cast<unsigned long long>(count),
                    graded > 0 ? 100.0 * static_cast<double>(count) / graded : 0.0,
                    remaining <= kDeckFiles ? "" : "  (no deck file)");
    }
    std::printf("decks: deals per file:");
    for (int number = 1; number <= kDeckFiles; ++number) std::printf(" %d:%zu", number, grader.DeckFile(number).size());
    std::printf("\n");
}

// One line as each stage starts, so that a long build shows where the kit is.
void Announce(const char* stage) { std::printf("wyndale-mediakit: making the %s\n", stage); }

}  // namespace

// The stages are built from options_, not options, because options has already been moved from by
// then; this works only because options_ is declared before the stages in the class.
MediaKit::MediaKit(KitOptions options)
    : options_(std::move(options)),
      data_(options_.stageFolder / "data", kDataArchive),
      decks_(options_.stageFolder / "data5", kDeckArchive),
      sounds_(options_.stageFolder / "Sounds", kSoundArchive) {}

bool MediaKit::ReadPassword() {
    std::string error;
    const auto config = tools::ReadTerminalConfig(options_.configFile.string(), error);
    if (!config) {
        std::fprintf(stderr, "wyndale-mediakit: terminal configuration: %s\n", error.c_str());
        return false;
    }
    password_ = config->archivePassword;
    return true;
}

bool MediaKit::ResetStages() {
    // Stops at the first folder that cannot be emptied, and later stages are left as they were.
    for (const MediaStage* stage : {&data_, &decks_, &sounds_}) {
        if (!stage->Reset()) {
            std::fprintf(stderr, "wyndale-mediakit: cannot empty %s\n", stage->Folder().c_str());
            return false;
        }
    }
    return true;
}

bool MediaKit::MakeDecks() {
    GradingOptions grading;
    grading.seed = options_.seed;
    grading.dealsPerFile = options_.dealsPerFile;
    grading.rareMinimum = options_.rareMinimum;
    grading.workers = options_.workers;
    // Runs once for each deck file as it fills, so a long grading run shows its progress.
    grading.onFileFilled = [](int number, uint64_t dealsGraded) {
        std::printf("decks: %s filled after %llu deals\n", DeckGrader::DeckFileName(number).c_str(),
                    static_cast<unsigned long long>(dealsGraded));
    };
    DeckGrader grader(grading);
    // The figures print even when not every file was filled, so a failed run still shows how far
    // the solver got.
    const bool full = grader.Run();
    PrintFigures(grader, grading.workers);
    if (!full) {
        std::fprintf(stderr, "wyndale-mediakit: the deck files were not filled within %llu deals\n",
                     static_cast<unsigned long long>(grading.maxDeals));
        return false;
    }
    // Deck files are written only once every file is full, so a short run leaves the deck stage
    // empty after ResetStages.
    for (int number = 1; number <= kDeckFiles; ++number) {
        if (!decks_.Write(DeckGrader::DeckFileName(number), grader.DeckFileText(number))) return false;
    }
    return true;
}

bool MediaKit::Pack() {
    // Packs data, then decks, then sounds; a failure stops the loop, but archives already written
    // stay in the run folder.
    for (const MediaStage* stage : {&data_, &decks_, &sounds_}) {
        if (!stage->PackInto(options_.runFolder, password_)) {
            std::fprintf(stderr, "wyndale-mediakit: cannot write %s\n", (options_.runFolder / stage->ArchiveName()).c_str());
            return false;
        }
        std::printf("%s: %zu members\n", stage->ArchiveName().c_str(), stage->Members().size());
    }
    return true;
}

bool MediaKit::Run() {
    // The password is read first, so no media is made when the configuration cannot be read.
    // ResetStages then removes members from an earlier run so they are not packed.
    if (!ReadPassword() || !ResetStages()) return false;
    Announce("models and pictures");
    if (!MakeArtwork(data_.Folder())) return false;
    Announce("fonts");
    if (!FontShelf::Stock(data_)) return false;
    Announce("sounds");
    // The sound bank gets the same seed as the deals, so one seed repeats both.
    if (!SoundBank(options_.seed).MakeAll(sounds_)) return false;
    Announce("graded deck files");
    if (!MakeDecks()) return false;
    Announce("archives");
    return Pack();
}

}  // namespace wyndale::mediakit
