#include "platform/ShellProtocol.h"

#include "base/SystemServices.h"
#include "platform/CPlatformCommunicationProtocols.h"

namespace tavn {
namespace {

constexpr const char* kProgramId = "ClientShell.ClientShellInterface3";
constexpr const char* kVariablePath = "~system";
constexpr int kStakeIndices = 9;  // indices 0 to 8 are searched
constexpr int32_t kPound = 100;   // pence

// The shell's methods, by DISPID.
constexpr int kPayIntoBank = 1;
constexpr int kBank = 14;
constexpr int kCredit = 15;
constexpr int kStakeValue = 20;
constexpr int kUseCreditEx = 31;
constexpr int kUseCreditFromBankEx = 32;
constexpr int kStakeNotFound = 39;
constexpr int kBankToCredit = 43;

}  // namespace

bool ShellProtocol::ConnectToShell() {
    switch (driver_.Connect(kProgramId, state_.waits.dispatchMs)) {
        case sys::DispatchClient::Connection::Connected: return true;
        case sys::DispatchClient::Connection::NoClass:
            ReportLinkError(state_.services, "Failed to create interface");
            return false;
        case sys::DispatchClient::Connection::NoActiveObject:
            ReportLinkError(state_.services, "Failed to gain active object");
            return false;
        case sys::DispatchClient::Connection::NoDispatch: break;
    }
    ReportLinkError(state_.services, "Failed to create dispatch server");
    return false;
}

std::optional<std::string> ShellProtocol::Attach() {
    if (!ConnectToShell()) return std::nullopt;
    for (int index = 0; index < kStakeIndices; ++index) {
        if (Call(kStakeValue, index) == priceOfPlay_) {
            stakeIndex_ = index;
            return kVariablePath;
        }
    }
    ReportLinkError(state_.services, "Unable to find correct Stake Index");
    Call(kStakeNotFound);
    return std::nullopt;
}

std::optional<int32_t> ShellProtocol::Call(int dispid, std::optional<int32_t> argument) {
    return driver_.Call(dispid, argument, state_.waits.dispatchMs);
}

bool ShellProtocol::CallSucceeds(int dispid, int32_t argument) {
    const auto result = Call(dispid, argument);
    return result && *result != 0;
}

// The odd pence of the bank (below a whole pound) go back to the credit. When the request left but
// its reply was lost, the shell may well have moved the money: the report says just that.
void ShellProtocol::Exit() {
    const int32_t oddPence = link_.GetBank(false) % kPound;
    if (oddPence == 0) return;
    auto failure = sys::DispatchClient::CallFailure::Refused;
    const auto result = driver_.Call(kBankToCredit, oddPence, state_.waits.dispatchMs, &failure);
    if (result && *result != 0) return;
    if (!result && failure == sys::DispatchClient::CallFailure::NoReply) {
        ReportLinkError(state_.services, FormatWithValue("The transfer of %d pence from bank to credit on exit was "
                                                         "sent, but its reply was lost; the shell may have made it",
                                                         oddPence));
        return;
    }
    ReportLinkError(state_.services, "Failed to transfer bank to credit on exit");
}

void ShellProtocol::RefreshCredit() {
    if (const auto credit = Call(kCredit)) state_.credit = *credit;
}

void ShellProtocol::RefreshBank() {
    if (const auto bank = Call(kBank)) state_.bank = *bank;
}

void ShellProtocol::AddBank(int32_t amount, const BankExtras&) { Call(kPayIntoBank, amount); }

// The shell is told the stake by its index: from the credit, else from the bank when it holds a
// pound or more, else from both after moving the bank to the credit.
bool ShellProtocol::UseCredit(int32_t stake) {
    const int32_t bank = link_.GetBank(false);
    const int32_t credit = link_.GetCredit(false);
    const char* failure = nullptr;
    if (credit >= stake) {
        if (CallSucceeds(kUseCreditEx, stakeIndex_)) return true;
        failure = "Failed UseCreditEx from credit";
    } else if (bank >= kPound && bank >= stake) {
        if (CallSucceeds(kUseCreditFromBankEx, stakeIndex_)) return true;
        failure = "Failed UseCreditFromBankEx from bank";
    } else if (int64_t{credit} + bank >= stake) {
        Call(kBankToCredit, 0);
        if (CallSucceeds(kUseCreditEx, stakeIndex_)) return true;
        failure = "Failed UseCreditEx from credit & bank";
    } else {
        return false;
    }
    ReportLinkError(state_.services, failure);
    return false;
}

}  // namespace tavn
