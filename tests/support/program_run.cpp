/*
 * Runs a shell command with popen, reads its standard output in 4096-byte chunks until the end,
 * and turns the pclose status into the exit code, or -1 when the command did not exit normally or
 * popen fails.
 */
#include "tests/support/program_run.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

ProgramRun run_program(const std::string& command) {
    ProgramRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
