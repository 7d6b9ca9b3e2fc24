/*
 * Runs the money link: Attach builds one protocol family object, lets it connect and name its
 * variable path, then keeps it as active_, and every money call passes through it. All families
 * share one PlatformLinkState holding the accounts, socket and waits, so a family updates the
 * accounts there and the link reads them back. Credit and bank reads are cached until an expiry
 * tick. After each add, the account is passed through AccountInRange, and so is the bank after
 * each read.
 */
#include "platform/CPlatformCommunicationProtocols.h"

#include "base/SystemServices.h"
#include "persist/GameSettingsFile.h"
#include "persist/SettingsStore.h"
#include "platform/ItboxProtocol.h"
#include "platform/LibraryProtocol.h"
#include "platform/NoPlatformProtocol.h"
#include "platform/OpenProtocol.h"
#include "platform/ShellProtocol.h"
#include "platform/WordsProtocol.h"

namespace tavn {
namespace {

constexpr const char* kProtocolEntry = "11";  // the built-in entry naming the terminal's protocol
constexpr int kHighestBuiltInCode = 6;        // built-in codes from 1 to this win over the caller's

}  // namespace

CPlatformCommunicationProtocols::CPlatformCommunicationProtocols(SystemServices& services, SettingsStore& settings,
                                                                 const GameSettingsFile* gameSettings)
    : settings_(settings), gameSettings_(gameSettings), state_(services), library_(kLibraryName) {}

CPlatformCommunicationProtocols::~CPlatformCommunicationProtocols() = default;

void CPlatformCommunicationProtocols::SetVariablePath(const std::string& path) {
    variablePath_ = path;
    state_.services.SetVariablePath(path);
}

// The shell protocol is the only one given the link itself and a price. The library protocol
// borrows library_, loaded in the constructor.
std::unique_ptr<ProtocolFamily> CPlatformCommunicationProtocols::MakeProtocol(int code) {
    switch (code) {
        case PlatformNone: return std::make_unique<NoPlatformProtocol>(state_);
        case PlatformItbox: return std::make_unique<ItboxProtocol>(state_);
        case PlatformShell: {
            const int32_t price = gameSettings_ != nullptr ? gameSettings_->PriceOfPlay(0) : kDefaultPriceOfPlay;
            return std::make_unique<ShellProtocol>(state_, *this, price);
        }
        case PlatformOpen: return std::make_unique<OpenProtocol>(state_);
        case PlatformLibrary: return std::make_unique<LibraryProtocol>(state_, library_);
        case PlatformWords: return std::make_unique<WordsProtocol>(state_);
        default: return nullptr;
    }
}

// A failed attach keeps the protocol code of the earlier attach, whose link is closed by now.
bool CPlatformCommunicationProtocols::Attach(int code) {
    // The built-in first byte overrides the caller only from 1 to kHighestBuiltInCode, so it can
    // never force protocol 0.
    const auto builtIn = settings_.BuiltInFirstByte(kProtocolEntry);
    if (builtIn && *builtIn >= 1 && *builtIn <= kHighestBuiltInCode) code = *builtIn;
    // The earlier protocol says goodbye before the new one is built. active_ is replaced only once
    // the new one has attached, so after a failure the exited object stays active_.
    Exit();
    auto protocol = MakeProtocol(code);
    if (!protocol) return false;
    const auto variablePath = protocol->Attach();
    if (!variablePath) return false;
    active_ = std::move(protocol);
    protocol_ = code;
    SetVariablePath(*variablePath);
    return true;
}

bool CPlatformCommunicationProtocols::ExtendedInit() {
    state_.extendedMode = false;
    // The flag is cleared first, so a refused or impossible handshake always leaves basic mode.
    if (protocol_ != PlatformOpen || GetSocket() == -1) return false;
    return active_->ExtendedInit();
}

void CPlatformCommunicationProtocols::Exit() {
    if (active_) active_->Exit();
}

bool CPlatformCommunicationProtocols::CacheValid(uint32_t expiry, bool force) const {
    // With protocol 0 or force, the cache is never trusted. Example: a read at tick 5000 sets
    // expiry 6000, so a read at 5999 uses the cache and one at 6000 asks again.
    return protocol_ != PlatformNone && !force && state_.services.Clock().TickCount() < expiry;
}

uint32_t CPlatformCommunicationProtocols::NextExpiry() const {
    return state_.services.Clock().TickCount() + kCachePeriodMs;
}

int32_t CPlatformCommunicationProtocols::GetCredit(bool force) {
    if (CacheValid(creditExpiry_, force)) return state_.credit;
    // The expiry is renewed even if the refresh failed or no protocol is attached, so a failed
    // read is not retried within the second.
    if (active_) active_->RefreshCredit();
    creditExpiry_ = NextExpiry();
    return state_.credit;
}

int32_t CPlatformCommunicationProtocols::GetBank(bool force) {
    if (CacheValid(bankExpiry_, force)) return state_.bank;
    if (active_) active_->RefreshBank();
    bankExpiry_ = NextExpiry();
    state_.bank = AccountInRange(state_.bank);
    return state_.bank;
}

int32_t CPlatformCommunicationProtocols::AddCredit(int32_t amount) {
    // The protocol changes state_.credit itself; only the range is enforced here.
    if (active_) active_->AddCredit(amount);
    state_.credit = AccountInRange(state_.credit);
    return state_.credit;
}

int32_t CPlatformCommunicationProtocols::AddBank(int32_t amount, int32_t extra1, int32_t extra2, int32_t extra3,
                                                 int32_t extra4) {
    // The four extras are bundled for the protocol. Only the open protocol's extended request
    // sends them.
    if (active_) active_->AddBank(amount, BankExtras{extra1, extra2, extra3, extra4});
    state_.bank = AccountInRange(state_.bank);
    return state_.bank;
}

// Nothing is asked of the platform when the accounts as last known cannot pay the stake. A
// negative stake would pay the player and is refused the same way.
bool CPlatformCommunicationProtocols::UseCredit(int32_t stake) {
    // The sum is widened to 64 bits so two large accounts cannot overflow. With credit 30 and bank
    // 50, a stake of 100 is refused here and 80 passes.
    if (stake < 0 || int64_t{state_.credit} + state_.bank < stake) return false;
    return active_ && active_->UseCredit(stake);
}

}  // namespace tavn
