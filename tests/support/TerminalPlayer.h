// A player at the terminal: runs one of the built programs in the background, in the current
// folder and on the test's display, touches its window where a player would (xdotool, as a
// pointer click), and reads pixels of what the window shows.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavn::test {

// Polls the condition every 50 ms until it holds or the time is up; whether it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

class TerminalPlayer {
public:
    // Starts the program of the run folder (or the program at an absolute path) with the arguments;
    // output goes to "program.out" and "program.err" in the current folder.
    TerminalPlayer(const std::string& program, const std::vector<std::string>& arguments = {});
    ~TerminalPlayer();  // a program still running is killed
    TerminalPlayer(const TerminalPlayer&) = delete;
    TerminalPlayer& operator=(const TerminalPlayer&) = delete;

    // Waits for the program's window (its caption begins with the product name); false when none
    // appeared in time or the program ended.
    bool WaitForWindow(std::chrono::milliseconds limit);
    // A touch at a point of the 800 by 600 screen: the pointer moves there and clicks.
    void Touch(int x, int y) const;
    // Closes the window as a window manager's close button does (the program is asked to quit).
    void CloseWindow() const;
    // The colour the window shows at the point, as 0xRRGGBB; none when it cannot be read.
    std::optional<uint32_t> Pixel(int x, int y) const;
    // The colours of a rectangle of the window, row by row, as 0xRRGGBB; empty when it cannot be read.
    std::vector<uint32_t> Pixels(int left, int top, int width, int height) const;
    // Saves what the window shows as a picture file (its type from the name's ending).
    bool SaveScreenshot(const std::string& path) const;

    bool Running();
    // The exit status once the program ended in time; none otherwise (it keeps running).
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    void Signal(int signal) const;  // e.g. SIGKILL for a power cut
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;                  // the program, or -1 once reaped
    int status_ = 0;                  // its wait status once reaped
    std::string window_;              // the window's X identifier, once found
};

}  // namespace tavn::test
