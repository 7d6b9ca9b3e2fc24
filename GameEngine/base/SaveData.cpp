/*
 * Carries five game values across runs as 17 bytes in a fixed order; Deserialise reads them back
 * in that order, and FollowsTheRules lets a loader spot values no game can make.
 */
#include "base/SaveData.h"

#include "base/ByteStream.h"
#include "sys/FileIo.h"

namespace tavn {

void SaveData::Load(const std::string& path) {
    if (const auto bytes = sys::ReadFileBytes(path, kFileSize)) Deserialise(*bytes);
}

bool SaveData::Write(const std::string& path) const {
    return sys::WriteFileAtomically(path, Serialise());
}

std::vector<uint8_t> SaveData::Serialise() const {
    ByteWriter writer;
    writer.WriteU32(recordRun);
    writer.WriteU32(cashpotPrize);
    writer.WriteU32(cashpotValue);
    writer.WriteU8(cashpotFalling);
    writer.WriteU32(resetDeadline);
    return writer.Bytes();
}

bool SaveData::FollowsTheRules() const {
    // resetDeadline has no limit here; any tick is accepted.
    return recordRun <= kMaxRecordRun && cashpotPrize <= kMaxCashpotPrize && cashpotValue <= kMaxCashpotValue &&
           cashpotFalling <= 1;
}

void SaveData::Deserialise(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    // Each field takes what is left, so an 8-byte file sets recordRun and cashpotPrize and leaves
    // the rest.
    reader.ReadPartial(&recordRun, sizeof recordRun);
    reader.ReadPartial(&cashpotPrize, sizeof cashpotPrize);
    reader.ReadPartial(&cashpotValue, sizeof cashpotValue);
    reader.ReadPartial(&cashpotFalling, sizeof cashpotFalling);
    reader.ReadPartial(&resetDeadline, sizeof resetDeadline);
}

}  // namespace tavn
