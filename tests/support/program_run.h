// Runs a program through the shell, as a user would, and collects what it prints.
#pragma once

#include <string>

struct ProgramRun {
    std::string out; // standard output
    int status = -1; // exit status; -1 when it did not exit normally
};

ProgramRun run_program(const std::string& command);
