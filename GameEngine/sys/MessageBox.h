// The modal message box: one OK button, no owner window.
#pragma once

#include <string>

namespace tavn::sys {

// Shows the text under the caption and returns once it has been acknowledged. On a machine
// without a display the text goes to standard error and the call returns at once.
void ShowBlockingMessage(const std::string& caption, const std::string& text);

}  // namespace tavn::sys
