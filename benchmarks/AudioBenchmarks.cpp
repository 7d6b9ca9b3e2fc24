// The audio device's costs: CPU time of its service thread while idle and while one MP3 streams,
// and the time to load the game's 50 sounds from one encrypted archive. Runs on OpenAL's silent
// output, which mixes in real time like a sound card; the MP3 is made with ffmpeg for the run.
//
//   build/benchmarks/wyndale-benchmarks --benchmark_filter=Audio

#include "base/SystemServices.h"
#include "render/CAudio.h"
#include "render/CSound.h"
#include "sys/FileIo.h"
#include "sys/rar/RarWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSounds = 50;                     // the game's sound effects
constexpr double kSoundSeconds = 1.0;           // each effect's length
constexpr int kSoundRate = 22050;               // mono 16-bit effects
constexpr auto kMeasureTime = std::chrono::seconds(2);  // service thread observed this long
const std::string kPassword = "benchmark password";

// A temporary folder holding the archive of 50 sounds and a 10-second MP3, made once per run.
class AudioBenchFiles {
public:
    static AudioBenchFiles& Get() {
        static AudioBenchFiles files;
        return files;
    }
    const std::string& Folder() const { return folder_; }
    bool Mp3Made() const { return mp3Made_; }
    ~AudioBenchFiles() { std::filesystem::remove_all(folder_); }

private:
    AudioBenchFiles() {
        if (std::getenv("ALSOFT_DRIVERS") == nullptr) setenv("ALSOFT_DRIVERS", "null", 1);
        folder_ = std::filesystem::temp_directory_path().string() + "/wyndale-audio-bench-" + std::to_string(getpid());
        std::filesystem::create_directories(folder_);
        tavn::sys::rar::RarWriteOptions options;
        options.password = kPassword;
        tavn::sys::rar::RarWriter writer(options);
        const std::vector<uint8_t> wave = ToneWave();
        for (int i = 0; i < kSounds; ++i) writer.Add("sfx/sound" + std::to_string(i) + ".wav", wave);
        writer.WriteTo(folder_ + "/Sounds.fsp");
        const std::string command = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=10 "
                                    "-ac 2 -b:a 192k '" + folder_ + "/music.mp3' < /dev/null";
        mp3Made_ = std::system(command.c_str()) == 0;
    }

    static std::vector<uint8_t> ToneWave() {
        const auto frames = static_cast<uint32_t>(kSoundRate * kSoundSeconds);
        std::vector<uint8_t> bytes;
        auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i))); };
        auto put16 = [&](uint16_t v) { bytes.push_back(static_cast<uint8_t>(v)); bytes.push_back(static_cast<uint8_t>(v >> 8)); };
        auto text = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
        text("RIFF"); put32(36 + frames * 2); text("WAVE"); text("fmt "); put32(16);
        put16(1); put16(1); put32(kSoundRate); put32(kSoundRate * 2); put16(2); put16(16);
        text("data"); put32(frames * 2);
        for (uint32_t f = 0; f < frames; ++f) put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(f * 0.1))));
        return bytes;
    }

    std::string folder_;     // removed at exit
    bool mp3Made_ = false;   // ffmpeg made the MP3
};

// The service thread's CPU time over the measuring time, with the MP3 playing or not.
void ServiceThreadCpu(benchmark::State& state, bool withMp3) {
    AudioBenchFiles& files = AudioBenchFiles::Get();
    if (withMp3 && !files.Mp3Made()) {
        state.SkipWithError("ffmpeg could not make the MP3");
        return;
    }
    tavn::SystemServices services;
    tavn::ArchiveSelection selection;
    tavn::CAudio audio(services, selection);
    if (!audio.Create(1)) {
        state.SkipWithError("no audio output");
        return;
    }
    tavn::CSound music(audio);
    if (withMp3 && (!music.Load(files.Folder() + "/music.mp3", "") || !music.PlayLooped())) {
        state.SkipWithError("the MP3 does not play");
        return;
    }
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const double before = audio.ServiceCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kMeasureTime);
        cpu += audio.ServiceCpuSeconds() - before;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["service_cpu_ms_per_s"] = wall > 0 ? 1000.0 * cpu / wall : 0.0;
    state.counters["service_cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
}

void BM_AudioServiceIdle(benchmark::State& state) { ServiceThreadCpu(state, false); }
void BM_AudioServiceOneMp3(benchmark::State& state) { ServiceThreadCpu(state, true); }

// Loads the 50 sounds from the default archive into a fresh set of sounds.
void BM_AudioLoad50SoundsFromArchive(benchmark::State& state) {
    AudioBenchFiles& files = AudioBenchFiles::Get();
    tavn::SystemServices services;
    tavn::ArchiveSelection selection;
    selection.SetArchiveName(files.Folder() + "/Sounds.fsp");
    selection.SetPassword(kPassword);
    tavn::CAudio audio(services, selection);
    if (!audio.Create(1)) {
        state.SkipWithError("no audio output");
        return;
    }
    int loaded = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<tavn::CSound>> sounds;
        for (int i = 0; i < kSounds; ++i) {
            sounds.push_back(std::make_unique<tavn::CSound>(audio));
            loaded += sounds.back()->Load("sfx/sound" + std::to_string(i) + ".wav", kPassword) ? 1 : 0;
        }
    }
    state.counters["sounds_loaded"] = benchmark::Counter(loaded, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_AudioServiceIdle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AudioServiceOneMp3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AudioLoad50SoundsFromArchive)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
