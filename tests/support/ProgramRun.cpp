/*
 * Runs a built program through the shell with both output streams sent to files in the working
 * directory, then reads the files back into a ProgramRun. The program path is quoted, while the
 * arguments go in as written, so the caller decides how the shell splits them.
 */
#include "support/ProgramRun.h"

#include "support/TestFolder.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

namespace tavn::test {

ProgramRun RunProgram(const std::string& program, const std::string& arguments) {
    const std::string command =
        ShellQuoted(std::string(WYNDALE_RUN_DIR) + "/" + program) + " " + arguments + " >program.out 2>program.err";
    const int status = std::system(command.c_str());
    ProgramRun run;
    // A status of -1 means the shell could not be run; a program killed by a signal also leaves
    // exitCode at -1.
    if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = ReadText("program.out");
    run.err = ReadText("program.err");
    return run;
}

std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Each single quote closes the quoted run, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace tavn::test
