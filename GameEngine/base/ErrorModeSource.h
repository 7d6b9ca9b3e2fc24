// Where the error reporter finds the terminal's error mode, which decides how a fatal report is
// shown. The settings store provides it while it lives.
#pragma once

#include <optional>

namespace tavn {

class ErrorModeSource {
public:
    virtual ~ErrorModeSource() = default;
    virtual std::optional<int> ErrorMode() const = 0;  // the mode's value, or none when unset
};

}  // namespace tavn
