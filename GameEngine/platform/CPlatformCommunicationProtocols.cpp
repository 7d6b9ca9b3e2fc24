#include "platform/CPlatformCommunicationProtocols.h"

#include "core/SystemServices.h"
#include "persist/SettingsStore.h"

namespace tavn {
namespace {

constexpr const char* kNoPlatformVariablePath = "variable";
constexpr int kHighestProtocolCode = 6;

}  // namespace

CPlatformCommunicationProtocols::CPlatformCommunicationProtocols(SystemServices& services, SettingsStore& settings)
    : services_(services), settings_(settings) {}

void CPlatformCommunicationProtocols::SetVariablePath(const std::string& path) {
    variablePath_ = path;
    services_.SetVariablePath(path);
}

bool CPlatformCommunicationProtocols::Attach(int code) {
    const auto builtIn = settings_.BuiltInFirstByte("11");
    if (builtIn && *builtIn >= 1 && *builtIn <= kHighestProtocolCode) code = *builtIn;
    Exit();
    switch (code) {
        case PlatformNone:
            SetVariablePath(kNoPlatformVariablePath);
            protocol_ = PlatformNone;
            return true;
        default:
            return false;
    }
}

bool CPlatformCommunicationProtocols::ExtendedInit() {
    extendedMode_ = false;
    return false;
}

void CPlatformCommunicationProtocols::Exit() {}

bool CPlatformCommunicationProtocols::CacheValid(uint32_t expiry, bool force) const {
    return protocol_ != PlatformNone && !force && services_.Clock().TickCount() < expiry;
}

int32_t CPlatformCommunicationProtocols::InRange(int32_t account) {
    return account < 0 || account > kMaxAccount ? 0 : account;
}

int32_t CPlatformCommunicationProtocols::GetCredit(bool force) {
    if (CacheValid(creditExpiry_, force)) return credit_;
    creditExpiry_ = services_.Clock().TickCount() + kCachePeriodMs;
    return credit_;
}

int32_t CPlatformCommunicationProtocols::GetBank(bool force) {
    if (CacheValid(bankExpiry_, force)) return bank_;
    bankExpiry_ = services_.Clock().TickCount() + kCachePeriodMs;
    bank_ = InRange(bank_);
    return bank_;
}

int32_t CPlatformCommunicationProtocols::AddCredit(int32_t amount) {
    if (protocol_ == PlatformNone) credit_ += amount;
    credit_ = InRange(credit_);
    return credit_;
}

int32_t CPlatformCommunicationProtocols::AddBank(int32_t amount, int32_t, int32_t, int32_t, int32_t) {
    if (protocol_ == PlatformNone) bank_ += amount;
    bank_ = InRange(bank_);
    return bank_;
}

bool CPlatformCommunicationProtocols::UseCredit(int32_t stake) {
    if (credit_ + bank_ < stake) return false;
    return protocol_ == PlatformNone && UseCreditInMemory(stake);
}

// Takes the stake from the credit, else from the bank (a whole pound at a time, the change going
// to the credit), else from both.
bool CPlatformCommunicationProtocols::UseCreditInMemory(int32_t stake) {
    constexpr int32_t kPound = 100;
    if (credit_ >= stake) {
        credit_ -= stake;
    } else if (bank_ >= stake) {
        const int32_t wholePounds = (stake + kPound - 1) / kPound * kPound;
        if (wholePounds > bank_) {
            bank_ -= stake;
        } else {
            bank_ -= wholePounds;
            credit_ += wholePounds - stake;
        }
    } else {
        credit_ = credit_ + bank_ - stake;
        bank_ = 0;
    }
    return true;
}

}  // namespace tavn
