// Reading the game's media archives, made by our writer in a temporary folder:
// - every member of a 20 MB archive of a hundred encrypted members, extracted through the RAR
//   library's five calls, with the key derived afresh (cold) or remembered (warm). Reported: time
//   to first byte, members and MB per second, key derivations per archive;
// - libcrypto's own AES-256-CBC decryption of the same encrypted bytes, laid end to end in one
//   buffer, in this process: the reference the warm reader is measured against (reader_share);
// - member look-ups by name in an archive of 600 small members, as the game's loaders make them
//   one after another (each one opens the archive and finds its member).
//
// Rates are of CPU time: on a shared machine wall time also measures the neighbours.
//
//   build/benchmarks/wyndale-benchmarks --benchmark_filter=Archive

#include "archive/ArchiveMember.h"
#include "sys/rar/RarArchive.h"
#include "sys/rar/RarKeyCache.h"
#include "sys/rar/RarLibrary.h"
#include "sys/rar/RarWriter.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace rar = tavn::sys::rar;

// The process's CPU time as a clock; these benchmarks run on one thread.
struct CpuClock {
    using duration = std::chrono::microseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CpuClock>;
    static constexpr bool is_steady = true;

    static time_point now() {
        return time_point(duration(static_cast<rep>(std::clock()) * 1'000'000 / CLOCKS_PER_SEC));
    }
};
using Clock = CpuClock;

constexpr int kMembers = 100;
constexpr size_t kMemberBytes = 200u * 1024;  // 100 members of 200 KB: 20 MB
constexpr int kSmallMembers = 600;            // the look-up archive: about as many as the game's data.fsp
constexpr size_t kSmallMemberBytes = 1024;
constexpr int kReferencePasses = 5;           // libcrypto's best of these
constexpr double kMegabyte = 1024.0 * 1024.0;
const std::string kPassword = "benchmark password";

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

std::string MemberName(int member) { return "Member-" + std::to_string(member) + ".bin"; }

// The archives, made once for the run in a temporary folder, and libcrypto's rate over the
// encrypted bytes of the large one.
class BenchArchive {
public:
    static BenchArchive& Get() {
        static BenchArchive archive;
        return archive;
    }

    const std::string& Path() const { return path_; }
    const std::string& SmallPath() const { return smallPath_; }
    const std::vector<uint8_t>& EncryptedData() const { return encrypted_; }
    double LibcryptoMbPerSecond() const { return libcryptoMbPerSecond_; }  // 0 when libcrypto failed

    // libcrypto's AES-256-CBC over the whole buffer in one update, no padding.
    bool Decrypt(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) const {
        using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
        const Context context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
        int written = 0;
        return context &&
               EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key_.data(), firstIv_.data()) == 1 &&
               EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
               EVP_DecryptUpdate(context.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) == 1 &&
               static_cast<size_t>(written) == in.size();
    }

    ~BenchArchive() { std::filesystem::remove_all(folder_); }

private:
    BenchArchive() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wyndale-archive-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ + "/media.fsp";
        smallPath_ = folder_ + "/small.fsp";
        Write(path_, kMembers, kMemberBytes);
        Write(smallPath_, kSmallMembers, kSmallMemberBytes);
        GatherEncryptedData();
        libcryptoMbPerSecond_ = MeasureLibcrypto();
    }

    static void Write(const std::string& path, int members, size_t memberBytes) {
        rar::RarWriter writer(rar::RarWriteOptions{kPassword, false, rar::kDefaultKdfLog2, {}});
        std::vector<uint8_t> bytes(memberBytes);
        for (int member = 0; member < members; ++member) {
            for (size_t index = 0; index < bytes.size(); ++index) bytes[index] = static_cast<uint8_t>(index * 131 + member);
            writer.Add(MemberName(member), bytes);
        }
        writer.WriteTo(path);
    }

    // Every member's encrypted bytes, end to end, with the key and the first member's IV.
    void GatherEncryptedData() {
        auto input = rar::OpenFileInput(path_);
        if (!input) return;
        std::vector<uint8_t> archiveBytes(static_cast<size_t>(input->Size()));
        if (!input->ReadAt(0, archiveBytes)) return;
        rar::RarArchive archive;
        archive.SetPasswordSource([] { return std::optional<std::string>(kPassword); });
        if (archive.Open(rar::MemoryInput(archiveBytes)) != rar::kRarSuccess) return;
        rar::RarEntry entry;
        while (archive.ReadHeader(entry) == rar::kRarSuccess) {
            if (encrypted_.empty()) {
                const rar::RarEncryption& encryption = entry.encryption;
                key_ = rar::RarKeyCache::Instance().Keys(kPassword, encryption.salt, encryption.log2Count).key;
                firstIv_ = encryption.iv;
            }
            const auto begin = archiveBytes.begin() + static_cast<long>(entry.dataOffset);
            encrypted_.insert(encrypted_.end(), begin, begin + static_cast<long>(entry.dataSize));
            archive.ProcessFile(rar::kRarSkip, nullptr);
        }
    }

    // Best rate of libcrypto decrypting the gathered bytes into a second buffer.
    double MeasureLibcrypto() const {
        std::vector<uint8_t> plain(encrypted_.size());
        double best = 0;
        for (int pass = 0; pass < kReferencePasses; ++pass) {
            const auto start = Clock::now();
            if (!Decrypt(encrypted_, plain)) return 0;
            const double seconds = Seconds(Clock::now() - start);
            best = pass == 0 ? seconds : std::min(best, seconds);
        }
        return static_cast<double>(encrypted_.size()) / kMegabyte / best;
    }

private:
    std::string folder_;                 // the temporary folder
    std::string path_;                   // the large archive
    std::string smallPath_;              // the look-up archive
    std::vector<uint8_t> encrypted_;     // the large archive's member data, encrypted
    rar::Key key_{};                     // its key
    rar::Iv firstIv_{};                  // the first member's IV
    double libcryptoMbPerSecond_ = 0;    // libcrypto's best rate over encrypted_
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

// libcrypto alone over the same encrypted bytes: what decryption costs without the reader.
void ArchiveLibcryptoDecryptsTheSameBytes(benchmark::State& state) {
    const BenchArchive& archive = BenchArchive::Get();
    std::vector<uint8_t> plain(archive.EncryptedData().size());
    for (auto _ : state) {
        if (!archive.Decrypt(archive.EncryptedData(), plain)) state.SkipWithError("libcrypto failed");
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(ArchiveLibcryptoDecryptsTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(20);

// The archive read again with its key remembered: decryption, checksums and delivery only,
// against libcrypto decrypting the same bytes in this process.
void ArchiveExtractAllWarmKeysAgainstLibcrypto(benchmark::State& state) {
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
    if (archive.LibcryptoMbPerSecond() > 0) {
        state.counters["libcrypto_MB_per_s"] = archive.LibcryptoMbPerSecond();
        state.counters["reader_share"] = readerMbPerSecond / archive.LibcryptoMbPerSecond();
    }
}
BENCHMARK(ArchiveExtractAllWarmKeysAgainstLibcrypto)->Unit(benchmark::kMillisecond)->Iterations(20);

// Members looked up by name one after another, each opening the archive, as the loaders do.
void ArchiveMemberLookups(benchmark::State& state) {
    const BenchArchive& archive = BenchArchive::Get();
    tavn::ExtractRarMember(archive.SmallPath(), MemberName(0), kPassword);  // remembers the key
    int member = 0;
    uint64_t found = 0;
    for (auto _ : state) {
        member = (member + 7) % kSmallMembers;  // all over the archive
        found += tavn::ExtractRarMember(archive.SmallPath(), MemberName(member), kPassword).Found() ? 1 : 0;
    }
    state.counters["lookups_per_s"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kIsRate);
}
BENCHMARK(ArchiveMemberLookups)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
