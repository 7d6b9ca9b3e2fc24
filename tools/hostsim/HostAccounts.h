// What the simulated host holds: the credit and the bank (every change goes to the ledger), and
// what it tells the game besides: the shell's stake table, the extended replies' golden ticket
// items, the platform library's event and variable path.
#pragma once

#include "Ledger.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

// The host's answers that are not money.
struct HostSettings {
    bool extended = false;                  // the open host acknowledges "XINI"
    std::string goldenTicket = "0";         // "XINI" item 3: the golden ticket game
    int64_t trail = 0;                      // "XGET" item 7 and "XUSE" item 11: the trail count
    std::string ticketAllowed = "0";        // "XUSE" item 10: a ticket allowed in the coming game
    std::vector<int64_t> stakes;            // the shell's stake table
    int64_t event = 0;                      // the platform library's pending event
    std::string variablePath = "variable";  // the platform library's variable path
};

class HostAccounts {
public:
    HostAccounts(Ledger& ledger, int64_t credit, int64_t bank) : ledger_(ledger), credit_(credit), bank_(bank) {}

    int64_t Credit() const { return credit_; }
    int64_t Bank() const { return bank_; }
    void SetCredit(int64_t credit);
    void SetBank(int64_t bank);

    // Takes the stake from the credit and, for what the credit lacks, from the bank. False (and
    // nothing taken) when both together are short or the stake is negative.
    bool TakeStake(int64_t stake);
    bool TakeFromCredit(int64_t amount);    // false when the credit is short
    bool TakeFromBank(int64_t amount);      // false when the bank is short
    bool MoveBankToCredit(int64_t amount);  // false when the bank is short

private:
    Ledger& ledger_;  // where changes are written
    int64_t credit_;  // pence
    int64_t bank_;    // pence
};

}  // namespace hostsim
