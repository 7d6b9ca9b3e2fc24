// The long-hand rules and the brute-force search used to check the solver.
#include "TableauRules.h"

#include "decks/DeckSolver.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

namespace wyndale::mediakit::test {

namespace {

// Layout mask of the 4 by 10 grid. The true cells take tableau cards in row-major order: 3, 6, 9
// and 10 cells per row, 28 in all, which is one cell for each deal position 0..27.
constexpr std::array<std::array<bool, kGridColumns>, kGridRows> kMask = {{
    {true, false, false, true, false, false, true, false, false, false},
    {true, true, false, true, true, false, true, true, false, false},
    {true, true, true, true, true, true, true, true, true, false},
    {true, true, true, true, true, true, true, true, true, true},
}};

}  // namespace

TableauRules::TableauRules(const Deal& deal, int lastWaste) : deal_(deal), lastWaste_(lastWaste) {
    int next = 0;
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            // Deal positions are consumed only at true cells. For example, row 0 column 3 takes
            // deal[1] and row 1 column 0 takes deal[3]. Cells outside the mask hold -1 from the
            // start and never hold a card.
            grid_[row][column] = kMask[row][column] ? static_cast<int8_t>(deal[next++]) : int8_t{-1};
        }
    }
    onTable_.fill(true);
    // The waste starts as the card at kFirstWastePosition, and wasteIndex_ starts there too, so
    // Turn moves on from the card after it.
    wasteValue_ = deal[kFirstWastePosition];
}

// Scans rows 0..2 for cells holding the value. A card there is covered while the cell directly
// below it or the one below and to the right is not -1. The bottom row is never scanned, so its
// cards are never covered. A value that is in no cell also gives false.
bool TableauRules::IsCovered(int value) const {
    for (int row = 0; row < kGridRows - 1; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            if (grid_[row][column] != value) continue;
            const bool below = grid_[row + 1][column] != -1;
            const bool belowNext = column + 1 < kGridColumns && grid_[row + 1][column + 1] != -1;
            if (below || belowNext) return true;
        }
    }
    return false;
}

// Only ranks (value mod 13) count, so suits are ignored, and the ranks wrap around. For example,
// 13 (rank 0) and 25 (rank 12) are adjacent. Two cards of the same rank never are.
bool TableauRules::AreAdjacent(int a, int b) {
    const int ra = a % 13;
    const int rb = b % 13;
    if (ra == 0) return rb == 12 || rb == 1;
    if (ra == 12) return rb == 0 || rb == 11;
    return rb == ra + 1 || rb == ra - 1;
}

bool TableauRules::CanPlay(int position) const {
    // The range and onTable_ checks come first, so deal_ is only read at an unplayed tableau
    // position.
    if (position < 0 || position >= kTableauCards || !onTable_[position]) return false;
    return !IsCovered(deal_[position]) && AreAdjacent(wasteValue_, deal_[position]);
}

bool TableauRules::Play(int position) {
    if (!CanPlay(position)) return false;
    // The card is removed by value, not by cell: every grid cell holding that value becomes -1,
    // which uncovers the cards above it for IsCovered.
    for (auto& row : grid_) std::replace(row.begin(), row.end(), static_cast<int8_t>(deal_[position]), int8_t{-1});
    onTable_[position] = false;
    wasteValue_ = deal_[position];
    return true;
}

bool TableauRules::Turn() {
    // lastWaste_ caps the stock. Each successful turn raises wasteIndex_ by one, and so lowers
    // CardsRemaining by one.
    if (wasteIndex_ >= lastWaste_) return false;
    ++wasteIndex_;
    wasteValue_ = deal_[wasteIndex_];
    return true;
}

bool TableauRules::Cleared() const {
    // Checks onTable_ rather than the grid. Every cell is emptied only through Play, so both say
    // the same.
    return std::none_of(onTable_.begin(), onTable_.end(), [](bool on) { return on; });
}

// The grid follows from which positions are played, so the 0/1 string plus the waste index and
// value identify a state. An example key is "1…10:29:17".
std::string TableauRules::StateKey() const {
    std::string key;
    for (const bool on : onTable_) key += on ? '1' : '0';
    return key + ":" + std::to_string(wasteIndex_) + ":" + std::to_string(wasteValue_);
}

int ReplayMoves(const Deal& deal, const std::vector<int>& moves) {
    TableauRules rules(deal);
    for (const int move : moves) {
        // Play also rejects positions outside 0..27, so ParseMoveLine's two-digit numbers are
        // range-checked here. Moves after the tableau is cleared must still be legal.
        const bool legal = move == kTurnMove ? rules.Turn() : rules.Play(move);
        if (!legal) return -1;
    }
    return rules.Cleared() ? rules.CardsRemaining() : -1;
}

bool ParseMoveLine(const std::string& line, std::vector<int>& moves) {
    moves.clear();
    std::stringstream tokens(line);
    std::string token;
    // An empty line yields no token and is accepted with no moves. A trailing comma adds no token,
    // but ",," gives an empty token, which fails. A '\r' left on the line also fails.
    while (std::getline(tokens, token, ',')) {
        if (token == "T") {
            moves.push_back(kTurnMove);
        } else if (!token.empty() && token.size() <= 2 && std::all_of(token.begin(), token.end(), ::isdigit)) {
            moves.push_back(std::stoi(token));
        } else {
            return false;
        }
    }
    return true;
}

std::vector<Deal> ReadDeals(const std::string& text) {
    // Each deal takes two line feeds: its numbers line and its moves line. A last line with no
    // feed is not counted.
    const size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) / 2;
    std::vector<Deal> deals;
    for (size_t d = 0; d < count; ++d) {
        size_t cursor = 0;
        // The loop ends with cursor just past the 2d-th feed. For d = 1, that is the start of the
        // third line.
        for (size_t feeds = 0; feeds < 2 * d; ++cursor) {
            if (text[cursor] == '\n') ++feeds;
        }
        Deal deal{};
        for (int n = 0; n < kDealCards; ++n) {
            while (cursor < text.size() && (text[cursor] < '0' || text[cursor] > '9')) ++cursor;
            int value = 0;
            while (cursor < text.size() && text[cursor] >= '0' && text[cursor] <= '9') value = value * 10 + (text[cursor++] - '0');
            if (cursor < text.size() && text[cursor] == ',') ++cursor;
            // The value passes through int8_t, so only values up to 127 are stored as read.
            // Numbers missing at the end of the text read as 0.
            deal[n] = static_cast<uint8_t>(static_cast<int8_t>(value));
        }
        deals.push_back(deal);
    }
    return deals;
}

std::string MoveLine(const std::string& text, size_t deal) {
    size_t start = 0;
    for (size_t feeds = 0; feeds < 2 * deal + 1 && start < text.size(); ++start) {
        if (text[start] == '\n') ++feeds;
    }
    const size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int BruteForceBestRemaining(const Deal& deal, int stockTurns) {
    std::set<std::string> seen;
    int best = -1;
    // std::function lets the lambda call itself.
    std::function<void(const TableauRules&)> explore = [&](const TableauRules& rules) {
        // A state already explored is skipped whichever path reaches it. Its remaining count
        // depends only on the waste index in its key, so nothing is lost.
        if (!seen.insert(rules.StateKey()).second) return;
        if (rules.Cleared()) {
            best = std::max(best, rules.CardsRemaining());
            return;
        }
        for (int position = 0; position < kTableauCards; ++position) {
            // Each try works on a copy, so a rejected Play leaves rules unchanged for the next
            // position and for the turn.
            TableauRules next = rules;
            if (next.Play(position)) explore(next);
        }
        TableauRules turned = rules;
        if (turned.Turn()) explore(turned);
    };
    // lastWaste is first waste plus stockTurns, which caps the turns at stockTurns. The largest
    // CardsRemaining is therefore the clear that uses the fewest turns.
    explore(TableauRules(deal, kFirstWastePosition + stockTurns));
    return best;
}

Deal BuildDeal(const std::vector<int>& tableau, const std::vector<int>& wasteAndStock) {
    std::vector<int> order(tableau);
    order.insert(order.end(), wasteAndStock.begin(), wasteAndStock.end());
    // Appends every value 0..kDealCards-1 not yet given, in ascending order. For example, tableau
    // {5} and waste {7} give 5, 7, 0, 1, 2, 3, 4, 6, 8 and so on.
    for (int value = 0; value < kDealCards; ++value) {
        if (std::find(order.begin(), order.end(), value) == order.end()) order.push_back(value);
    }
    Deal deal{};
    // Only the first kDealCards entries are kept, so extra or out-of-range inputs push values off
    // the end.
    for (int position = 0; position < kDealCards && position < static_cast<int>(order.size()); ++position) {
        deal[position] = static_cast<uint8_t>(order[position]);
    }
    return deal;
}

}  // namespace wyndale::mediakit::test
