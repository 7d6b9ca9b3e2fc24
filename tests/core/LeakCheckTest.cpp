// The suite's leak check still reports the program's own leaks in a windowed test that opened an
// OpenGL device, with the OpenGL driver's modules kept loaded and left out by the suppressions.
// Sanitizer builds only.
#if defined(__SANITIZE_ADDRESS__)

#include "core/EnvironmentRig.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tavn {
namespace {

constexpr int32_t kOpenGL = 7;
constexpr size_t kLeakedBytes = 1234;  // a size nothing else leaks

// Allocates a block and drops the only pointer to it.
__attribute__((noinline)) void LeakABlockOnPurpose() {
    char* volatile block = new char[kLeakedBytes];
    std::memset(block, 1, kLeakedBytes);
    block = nullptr;
}

// What a windowed test does, then a leak of its own, then the leak check at exit.
[[noreturn]] void DrawOnOpenGlThenLeakAndExit() {
    const test::DisplayGuard guard;
    {
        test::EnvironmentRig rig;
        if (rig.OpenDevice(kOpenGL)) {
            std::fputs("OpenGL device opened\n", stderr);
            rig.environment.BeginFrame();
            rig.environment.EndFrame();
        }
        rig.environment.TeardownEnvironment();
    }
    LeakABlockOnPurpose();
    std::exit(0);
}

bool LeakCheckOff() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return options != nullptr && std::string(options).find("detect_leaks=0") != std::string::npos;
}

TEST(LeakCheckTest, OwnLeakIsReportedAloneAfterAnOpenGlDeviceClosed) {
    if (!test::DisplayGuard::Available()) GTEST_SKIP() << "no display";
    if (LeakCheckOff()) GTEST_SKIP() << "leak check is off";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string bytes = std::to_string(kLeakedBytes);
    // The one block is reported, where it was allocated, and nothing else is.
    const std::string report = "OpenGL device opened.*Direct leak of " + bytes + " byte.*LeakABlockOnPurpose.*"
                               "SUMMARY: AddressSanitizer: " + bytes + " byte\\(s\\) leaked in 1 allocation\\(s\\)";
    EXPECT_EXIT(DrawOnOpenGlThenLeakAndExit(), [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); },
                report);
}

}  // namespace
}  // namespace tavn

#endif
