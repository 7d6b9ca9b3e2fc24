#include "core/ScreenFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavn {
namespace {

// Frame calls that log each call; the QuitRequest is raised when a test's step says so.
class LoggedFrameCalls final : public ScreenFrameCalls {
public:
    void FlushInput() override { log.push_back("flush"); }
    bool BeginFrame() override {
        log.push_back("begin");
        return true;
    }
    void ClearInputEdges() override { log.push_back("clear"); }
    bool EndFrame() override {
        log.push_back("end");
        return true;
    }
    bool QuitRequested() const override { return quit; }

    std::vector<std::string> log;  // the calls in order, with the step's passes as "step"
    bool quit = false;             // the QuitRequest
};

const std::vector<std::string> kFrame = {"begin", "step", "clear", "end", "clear"};

std::vector<std::string> FlushThenFrames(int frames) {
    std::vector<std::string> log = {"flush"};
    for (int frame = 0; frame < frames; ++frame) log.insert(log.end(), kFrame.begin(), kFrame.end());
    return log;
}

TEST(ScreenFramesTest, FramesRunInOrderUntilTheScreenIsDoneOrTheQuitRequest) {
    constexpr int kNever = 0;
    const struct {
        const char* name;
        bool quitBefore;  // the QuitRequest is raised as the screen is entered
        int quitAtPass;   // the step of this pass raises the QuitRequest
        int doneAtPass;   // the step of this pass says the screen is done
        int frames;       // full frames run
    } cases[] = {
        {"done after three passes", false, kNever, 3, 3},
        {"quit raised in the second pass", false, 2, kNever, 2},
        {"quit and done in the same pass", false, 1, 1, 1},
        {"quit raised before entering still draws one frame", true, kNever, kNever, 1},
    };
    for (const auto& c : cases) {
        LoggedFrameCalls calls;
        calls.quit = c.quitBefore;
        int pass = 0;
        RunScreenFrames(calls, [&] {
            ++pass;
            calls.log.push_back("step");
            if (pass == c.quitAtPass) calls.quit = true;
            return pass != c.doneAtPass;
        });
        EXPECT_EQ(calls.log, FlushThenFrames(c.frames)) << c.name;
    }
}

}  // namespace
}  // namespace tavn
