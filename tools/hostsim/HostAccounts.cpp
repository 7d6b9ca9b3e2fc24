/*
 * Keeps the credit and bank and writes each real change to the ledger. The setters skip equal
 * values, so the ledger holds only actual changes. The Take methods check before changing
 * anything, so a refused take leaves both accounts untouched.
 */
#include "HostAccounts.h"

namespace hostsim {

void HostAccounts::SetCredit(int64_t credit) {
    if (credit == credit_) return;
    ledger_.Change("credit", credit_, credit);
    credit_ = credit;
}

void HostAccounts::SetBank(int64_t bank) {
    if (bank == bank_) return;
    ledger_.Change("bank", bank_, bank);
    bank_ = bank;
}

bool HostAccounts::TakeStake(int64_t stake) {
    if (stake < 0 || credit_ + bank_ < stake) return false;
    // With credit 30, bank 100 and stake 50, the credit gives 30 and drops to 0, and the bank
    // gives 20 and drops to 80; the credit line is logged first.
    const int64_t fromCredit = stake < credit_ ? stake : credit_;
    SetCredit(credit_ - fromCredit);
    SetBank(bank_ - (stake - fromCredit));
    return true;
}

bool HostAccounts::TakeFromCredit(int64_t amount) {
    if (amount < 0 || credit_ < amount) return false;
    SetCredit(credit_ - amount);
    return true;
}

bool HostAccounts::TakeFromBank(int64_t amount) {
    if (amount < 0 || bank_ < amount) return false;
    SetBank(bank_ - amount);
    return true;
}

bool HostAccounts::MoveBankToCredit(int64_t amount) {
    // The credit rises only after the bank has paid.
    if (!TakeFromBank(amount)) return false;
    SetCredit(credit_ + amount);
    return true;
}

}  // namespace hostsim
