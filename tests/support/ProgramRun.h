// Runs one of the built programs from a test, in the current folder, and catches what it prints.
#pragma once

#include <string>
#include <vector>

namespace tavn::test {

struct ProgramRun {
    int exitCode = -1;  // the exit status; -1 when it did not exit normally
    std::string out;    // what it printed
    std::string err;    // what it complained of
};

// Runs the program of the run folder (e.g. "wyndale-fsp") with the arguments, given as the shell
// should see them; its output goes through "program.out" and "program.err" in the current folder.
ProgramRun RunProgram(const std::string& program, const std::string& arguments = "");

// What a program printed, line by line (the line feeds left off).
std::vector<std::string> OutputLines(const std::string& text);

// The text in single quotes for the shell.
std::string ShellQuoted(const std::string& text);

}  // namespace tavn::test
