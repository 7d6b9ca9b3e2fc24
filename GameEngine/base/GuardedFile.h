// A money or accounts file of the VariableFolder kept with two companions beside it: its integrity
// record "<name>.sha256" (the file's SHA-256 digest in the form sha256sum writes and checks) and
// its last good copy "<name>.good". The file's own format is untouched.
//
// A save writes the copy, then the record, then the file, each replaced atomically, so a power cut
// at any moment leaves the file or its copy matching the record. A load that finds the file
// missing, unreadable, unlike its record or refused by its owner's check reports it under the
// owner's module, keeps the damaged bytes aside as "<name>.damaged.<n>" (a number no earlier kept
// copy has), and restores the last good copy. A file without a record, as an older build left it,
// is accepted once and gets one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavn {

class SystemServices;

class GuardedFile {
public:
    // The owner's own test of a file's content: false for values its rules cannot produce.
    using ContentCheck = std::function<bool(std::span<const uint8_t> bytes)>;

    static constexpr const char* kRecordSuffix = ".sha256";
    static constexpr const char* kCopySuffix = ".good";
    static constexpr const char* kKeptSuffix = ".damaged.";

    // The file of that name in the VariableFolder; damage and failures are reported under module.
    GuardedFile(SystemServices& services, const char* module, std::string fileName);

    // The file's bytes as last saved, or the last good copy's when the file is damaged; the bytes
    // of a file without a record as they stand (the check decides only whether it gets a record).
    // Nothing when there is no file, or when it is damaged and no good copy is left (reported).
    std::optional<std::vector<uint8_t>> Load(const ContentCheck& check = {});

    // Writes the copy, the record and the file; a failure is reported with the file and the reason.
    bool Save(std::span<const uint8_t> bytes);

    // For an owner that refuses the bytes of a file without a record: keeps them aside and reports
    // the fault ("is cut short", ...) with the name they are kept under.
    void ReportDamaged(std::span<const uint8_t> bytes, const std::string& fault);

    const std::string& FileName() const { return fileName_; }

private:
    using Bytes = std::vector<uint8_t>;

    std::optional<Bytes> Recover(const std::optional<Bytes>& file, const std::optional<std::string>& record,
                                 const ContentCheck& check);
    std::string Fault(const std::optional<Bytes>& file, bool refused) const;  // what is wrong with the file
    std::string KeptText(std::span<const uint8_t> bytes);                     // keeps the bytes aside, says where
    std::optional<std::string> KeepAside(std::span<const uint8_t> bytes);     // under a new name; that name
    std::optional<std::string> ReadRecord() const;                            // the recorded digest
    std::string RecordText(std::span<const uint8_t> bytes) const;             // the record of these bytes
    bool Write(const std::string& name, std::span<const uint8_t> bytes, std::string& failure);
    bool WriteCopyAndRecord(std::span<const uint8_t> bytes, std::string& failure);
    std::string Path(const std::string& name) const;  // the name in the VariableFolder

    SystemServices& services_;  // folder and error reports
    const char* module_;        // the owner's module name in reports
    std::string fileName_;      // e.g. "Journal.dat"
};

}  // namespace tavn
