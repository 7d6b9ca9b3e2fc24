// The run-time variables: an ordered list of text keys and values that carries state such as the
// golden ticket switches between start-up, front-end and game. Keys compare without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavn {

class RunTimeVariables {
public:
    bool SetVariable(std::string_view key, std::string_view value);           // replaces or appends; true
    std::optional<std::string> GetVariable(std::string_view key) const;    // the value, or nothing
    bool RemoveVariable(std::string_view key);                              // true when a pair was removed
    size_t Count() const { return pairs_.size(); }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;  // key and value, in the order set
};

}  // namespace tavn
