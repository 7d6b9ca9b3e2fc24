/*
 * Drives a built program as a player would. The constructor spawns the program with standard
 * output and error sent to files. WaitForWindow finds the program's X window with xdotool and
 * keeps its decimal identifier. Touch, CloseWindow, Pixels and SaveScreenshot all act on that
 * identifier, so they depend on WaitForWindow having found the window. Running reaps the child
 * without blocking and records its wait status. WaitForExit and the destructor rely on that
 * status, and once the child is reaped pid_ is -1, so Signal does nothing.
 */
#include "support/TerminalPlayer.h"

#include "support/ProgramRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

// Passed to posix_spawn so the program inherits the test's environment, including the display it
// should open.
extern char** environ;

namespace tavn::test {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

// What the shell command prints on its first line, without the line feed.
std::string FirstLineOf(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::array<char, 256> line{};
    // fgets stops at the first line feed or after 255 characters. When the command prints nothing,
    // the text stays empty.
    std::string text = std::fgets(line.data(), line.size(), pipe) != nullptr ? line.data() : "";
    pclose(pipe);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is checked before the deadline, so it runs at least once, even with a zero
    // limit.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

TerminalPlayer::TerminalPlayer(const std::string& program, const std::vector<std::string>& arguments) {
    // A leading '/' marks an absolute path that is used as given; any other name is looked up in
    // the run folder.
    const std::string path = program.starts_with('/') ? program : std::string(WYNDALE_RUN_DIR) + "/" + program;
    // argv[0] is the path itself. The pointers stay valid because path and arguments outlive the
    // posix_spawn call, and the list ends with the null pointer the call requires.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child opens these files against its own working directory, which is the test's current
    // folder. Each start truncates whatever an earlier run left.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "program.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "program.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // On failure pid_ is forced back to -1, so Running is false and the destructor does nothing.
    if (posix_spawn(&pid_, path.c_str(), &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
}

TerminalPlayer::~TerminalPlayer() {
    // Running reaps a child that has already ended, so only a live program gets killed.
    if (!Running()) return;
    Signal(SIGKILL);
    // The blocking wait after SIGKILL reaps the child, so it leaves no zombie behind.
    waitpid(pid_, &status_, 0);
}

bool TerminalPlayer::WaitForWindow(std::chrono::milliseconds limit) {
    return WaitUntil(
        [&] {
            // A program that has ended stops the wait early. The empty window_ then turns the
            // result into false.
            if (!Running()) return true;
            // Only mapped windows whose caption matches are found. The first match's decimal
            // identifier is kept, and an empty line means none yet.
            window_ = FirstLineOf("xdotool search --onlyvisible --name '^Wyndale' 2>/dev/null");
            return !window_.empty();
        },
        limit) &&
           !window_.empty();
}

void TerminalPlayer::Touch(int x, int y) const {
    // Coordinates are relative to the window; click 1 is the primary button.
    const std::string command = "xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
                                std::to_string(y) + " click 1 >/dev/null 2>&1";
    std::system(command.c_str());
}

void TerminalPlayer::CloseWindow() const {
    // Each call opens its own connection to the display named by the environment and closes it
    // before returning.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(window_.c_str(), nullptr, 10);
    // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW is what a window manager sends for
    // its close button. The program treats it as a request to quit, not a kill.
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window.
    // XCloseDisplay then flushes the request out.
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

std::optional<uint32_t> TerminalPlayer::Pixel(int x, int y) const {
    // Reads a one-pixel rectangle; an empty result becomes nullopt.
    const std::vector<uint32_t> pixel = Pixels(x, y, 1, 1);
    if (pixel.empty()) return std::nullopt;
    return pixel.front();
}

std::vector<uint32_t> TerminalPlayer::Pixels(int left, int top, int width, int height) const {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {};
    std::vector<uint32_t> colours;
    const Window window = std::strtoul(window_.c_str(), nullptr, 10);
    // With no window found, no image is requested. A failed XGetImage also leaves the result
    // empty.
    if (XImage* image = window_.empty() ? nullptr
                                         : XGetImage(display, window, left, top, static_cast<unsigned>(width),
                                                     static_cast<unsigned>(height), AllPlanes, ZPixmap)) {
        // The size is computed in size_t, so the product of two ints does not overflow here.
        colours.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            // Keeps the low 24 bits of each pixel, dropping any alpha or padding byte: 0xFF336699
            // becomes 0x336699.
            for (int x = 0; x < width; ++x) colours.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return colours;
}

bool TerminalPlayer::SaveScreenshot(const std::string& path) const {
    if (window_.empty()) return false;
    // The path is quoted for the shell; window_ holds only the digits xdotool printed.
    const std::string command = "import -window " + window_ + " " + ShellQuoted(path) + " >/dev/null 2>&1";
    // True only when the command exits with status 0.
    return std::system(command.c_str()) == 0;
}

bool TerminalPlayer::Running() {
    if (pid_ <= 0) return false;
    // With WNOHANG, waitpid returns the pid only once the child has ended, storing its status; it
    // returns 0 while the child runs. Setting pid_ to -1 afterwards keeps later calls from waiting
    // on, or signalling, a process id the system may reuse.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
}

std::optional<int> TerminalPlayer::WaitForExit(std::chrono::milliseconds limit) {
    if (!WaitUntil([&] { return !Running(); }, limit)) return std::nullopt;
    // A program ended by a signal, for example after Signal(SIGKILL), reports -1.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void TerminalPlayer::Signal(int signal) const {
    // Guarded so that a reaped or never-started program is not signalled.
    if (pid_ > 0) kill(pid_, signal);
}

}  // namespace tavn::test
