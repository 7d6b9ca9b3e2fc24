// Reading the game's media archives: every member of a 20 MB archive of a hundred encrypted
// members, made by our writer in a temporary folder, extracted through the RAR library's five
// calls. Reported: time to first byte (open, key derivation, first member's first bytes), members
// and MB per second, key derivations per archive, and the same bytes decrypted by
// "openssl enc -d -aes-256-cbc" in the same run, with the reader's share of openssl's speed.
//
//   build/benchmarks/wyndale-benchmarks --benchmark_filter=Archive

#include "sys/FileIo.h"
#include "sys/rar/RarArchive.h"
#include "sys/rar/RarKeyCache.h"
#include "sys/rar/RarLibrary.h"
#include "sys/rar/RarWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace rar = tavn::sys::rar;
using Clock = std::chrono::steady_clock;

constexpr int kMembers = 100;
constexpr size_t kMemberBytes = 200u * 1024;  // 100 members of 200 KB: 20 MB
constexpr double kMegabyte = 1024.0 * 1024.0;
const std::string kPassword = "benchmark password";

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

std::string Hex(std::span<const uint8_t> bytes) {
    std::string text;
    char pair[3];
    for (const uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// The archive, made once for the run in a temporary folder, and openssl's time over its data.
class BenchArchive {
public:
    static BenchArchive& Get() {
        static BenchArchive archive;
        return archive;
    }

    const std::string& Path() const { return path_; }
    double OpensslSeconds() const { return opensslSeconds_; }  // best of three; 0 when openssl failed
    uint64_t DataBytes() const { return dataBytes_; }

    ~BenchArchive() { std::filesystem::remove_all(folder_); }

private:
    BenchArchive() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wyndale-archive-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ + "/media.fsp";
        rar::RarWriter writer(rar::RarWriteOptions{kPassword, false, rar::kDefaultKdfLog2, {}});
        std::vector<uint8_t> bytes(kMemberBytes);
        for (int member = 0; member < kMembers; ++member) {
            for (size_t index = 0; index < bytes.size(); ++index) bytes[index] = static_cast<uint8_t>(index * 131 + member);
            writer.Add("Member-" + std::to_string(member) + ".bin", bytes);
        }
        writer.WriteTo(path_);
        MeasureOpenssl();
    }

    // Decrypts every member's encrypted bytes, laid end to end, with openssl's command.
    void MeasureOpenssl() {
        const auto archiveBytes = tavn::sys::ReadFileBytes(path_, 64u << 20);
        if (!archiveBytes) return;
        rar::RarArchive archive;
        archive.SetPasswordSource([] { return std::optional<std::string>(kPassword); });
        if (archive.Open(rar::MemoryInput(*archiveBytes)) != rar::kRarSuccess) return;
        std::vector<uint8_t> data;
        rar::RarEntry entry, first;
        while (archive.ReadHeader(entry) == rar::kRarSuccess) {
            if (data.empty()) first = entry;
            data.insert(data.end(), archiveBytes->begin() + static_cast<long>(entry.dataOffset),
                        archiveBytes->begin() + static_cast<long>(entry.dataOffset + entry.dataSize));
            archive.ProcessFile(rar::kRarSkip, nullptr);
        }
        dataBytes_ = data.size();
        const std::string dataPath = folder_ + "/data.bin";
        if (!tavn::sys::WriteFileAtomically(dataPath, data)) return;
        const rar::RarKeys keys = rar::RarKeyCache::Instance().Keys(kPassword, first.encryption.salt, first.encryption.log2Count);
        const std::string command = "openssl enc -d -aes-256-cbc -nopad -K " + Hex(keys.key) + " -iv " +
                                    Hex(first.encryption.iv) + " -in '" + dataPath + "' -out /dev/null";
        double best = 0;
        for (int run = 0; run < 3; ++run) {
            const auto start = Clock::now();
            if (std::system(command.c_str()) != 0) return;
            const double seconds = Seconds(Clock::now() - start);
            best = run == 0 ? seconds : std::min(best, seconds);
        }
        opensslSeconds_ = best;
    }

    std::string folder_;            // the temporary folder
    std::string path_;              // the archive
    uint64_t dataBytes_ = 0;        // encrypted bytes of all members
    double opensslSeconds_ = 0;     // openssl's time over them
};

// What one walk over the archive saw.
struct Extraction {
    Clock::time_point firstByte{};  // when the first member's first bytes arrived
    bool gotFirst = false;          // firstByte is set
    std::vector<uint8_t> member;    // the member being extracted
    uint64_t bytes = 0;             // bytes delivered
    int members = 0;                // members read whole
};

int Collect(unsigned message, intptr_t userValue, intptr_t first, intptr_t second) {
    auto* extraction = reinterpret_cast<Extraction*>(userValue);
    if (message == rar::kRarProcessData) {
        if (!extraction->gotFirst) {
            extraction->firstByte = Clock::now();
            extraction->gotFirst = true;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(first);
        extraction->member.insert(extraction->member.end(), bytes, bytes + second);
        extraction->bytes += static_cast<uint64_t>(second);
    } else if (message == rar::kRarNeedPassword) {
        std::snprintf(reinterpret_cast<char*>(first), static_cast<size_t>(second), "%s", kPassword.c_str());
    }
    return 0;
}

// Extracts every member into memory, as the game's loaders do one by one.
Extraction ExtractAll(const std::string& path) {
    Extraction extraction;
    rar::RarOpenArchiveData data;
    data.archiveName = path.c_str();
    rar::RarArchiveHandle handle(rar::RAROpenArchiveEx(&data));
    if (!handle) return extraction;
    rar::RARSetCallback(handle.get(), Collect, reinterpret_cast<intptr_t>(&extraction));
    rar::RarHeaderData header;
    while (rar::RARReadHeader(handle.get(), &header) == rar::kRarSuccess) {
        extraction.member.clear();
        extraction.member.reserve(static_cast<size_t>(header.unpackedSize));
        if (rar::RARProcessFile(handle.get(), rar::kRarTest, nullptr, nullptr) == rar::kRarSuccess) ++extraction.members;
    }
    return extraction;
}

// A fresh process reading the archive: the key derivation is part of the cost.
void ArchiveExtractAllColdKeys(benchmark::State& state) {
    const BenchArchive& archive = BenchArchive::Get();
    double firstByteSeconds = 0, totalSeconds = 0;
    uint64_t bytes = 0, members = 0;
    const uint64_t derivationsBefore = rar::RarKeyCache::Instance().Derivations();
    for (auto _ : state) {
        state.PauseTiming();
        rar::RarKeyCache::Instance().Forget();
        state.ResumeTiming();
        const auto start = Clock::now();
        const Extraction extraction = ExtractAll(archive.Path());
        totalSeconds += Seconds(Clock::now() - start);
        firstByteSeconds += Seconds(extraction.firstByte - start);
        bytes += extraction.bytes;
        members += static_cast<uint64_t>(extraction.members);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["first_byte_ms"] = firstByteSeconds / iterations * 1000.0;
    state.counters["members_per_s"] = static_cast<double>(members) / totalSeconds;
    state.counters["MB_per_s"] = static_cast<double>(bytes) / kMegabyte / totalSeconds;
    state.counters["derivations_per_archive"] =
        static_cast<double>(rar::RarKeyCache::Instance().Derivations() - derivationsBefore) / iterations;
    state.counters["members_per_archive"] = static_cast<double>(members) / iterations;
}
BENCHMARK(ArchiveExtractAllColdKeys)->Unit(benchmark::kMillisecond)->Iterations(10);

// The archive read again with its key remembered: decryption, checksums and delivery only,
// against openssl decrypting the same bytes.
void ArchiveExtractAllWarmKeysAgainstOpenssl(benchmark::State& state) {
    const BenchArchive& archive = BenchArchive::Get();
    ExtractAll(archive.Path());  // remembers the key
    double totalSeconds = 0;
    uint64_t bytes = 0, members = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const Extraction extraction = ExtractAll(archive.Path());
        totalSeconds += Seconds(Clock::now() - start);
        bytes += extraction.bytes;
        members += static_cast<uint64_t>(extraction.members);
    }
    const double readerMbPerSecond = static_cast<double>(bytes) / kMegabyte / totalSeconds;
    state.counters["MB_per_s"] = readerMbPerSecond;
    state.counters["members_per_s"] = static_cast<double>(members) / totalSeconds;
    if (archive.OpensslSeconds() > 0) {
        const double opensslMbPerSecond = static_cast<double>(archive.DataBytes()) / kMegabyte / archive.OpensslSeconds();
        state.counters["openssl_MB_per_s"] = opensslMbPerSecond;
        state.counters["reader_to_openssl"] = readerMbPerSecond / opensslMbPerSecond;
    }
}
BENCHMARK(ArchiveExtractAllWarmKeysAgainstOpenssl)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
