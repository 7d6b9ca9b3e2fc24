#include "sys/Clock.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavn::sys {
namespace {

// A process just started, whose name holds blanks and parentheses as the kernel's status line
// shows them, has run for a moment only, whatever the machine's uptime.
TEST(Clock, AFreshProcessHasRunForAMomentOnly) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        prctl(PR_SET_NAME, "a) 1 2 (b");
        const std::optional<double> seconds = SecondsSinceProcessStart();
        _exit(seconds && *seconds >= 0 && *seconds < 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace tavn::sys
