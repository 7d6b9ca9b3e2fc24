#include "platform/NoPlatformProtocol.h"

namespace tavn {
namespace {

constexpr int32_t kPound = 100;  // pence

}  // namespace

std::optional<std::string> NoPlatformProtocol::Attach() { return kBuiltInVariablePath; }

void NoPlatformProtocol::AddCredit(int32_t amount) { state_.credit = AccountInRange(int64_t{state_.credit} + amount); }

void NoPlatformProtocol::AddBank(int32_t amount, const BankExtras&) {
    state_.bank = AccountInRange(int64_t{state_.bank} + amount);
}

// Takes the stake from the credit, else from the bank (a whole pound at a time, the change going
// to the credit), else from both. The link has already made sure that both together suffice.
bool NoPlatformProtocol::UseCredit(int32_t stake) {
    int32_t& credit = state_.credit;
    int32_t& bank = state_.bank;
    if (credit >= stake) {
        credit -= stake;
    } else if (bank >= stake) {
        const int32_t wholePounds = (stake + kPound - 1) / kPound * kPound;
        if (wholePounds > bank) {
            bank -= stake;
        } else {
            bank -= wholePounds;
            credit += wholePounds - stake;
        }
    } else {
        credit = credit + bank - stake;
        bank = 0;
    }
    return true;
}

}  // namespace tavn
