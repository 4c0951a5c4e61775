#pragma once

// Runs the built quillora-cli (the QUILLORA_CLI path the test target defines) as a
// user would, with the shipped application folder and temporary data and settings
// folders, and collects its exit code, standard output and standard error.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace quillora::testing {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// `arguments` go to the shell as they are (quote what needs quoting).
inline CliRun RunCliCommand(const std::string& arguments, const std::string& errFile) {
    const std::string command =
        std::string(QUILLORA_CLI) + " " + arguments + " 2>'" + errFile + "' </dev/null";
    CliRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = TempDir::ReadFile(errFile);
    return run;
}

// A data and settings folder of its own per test: the simulated mouse's settings and
// the profile databases persist there between the runs of one test.
class CliTest : public ::testing::Test {
  protected:
    std::string Folders() const {
        return "--app-dir " + std::string(QUILLORA_SOURCE_DIR) + "/data --data-dir " + dir.Path() +
               "data --config-dir " + dir.Path() + "config";
    }
    // quillora-cli with the folders above and `arguments` (options and command).
    CliRun Cli(const std::string& arguments) const {
        return RunCliCommand(Folders() + " " + arguments, dir.Path() + "stderr.txt");
    }

    TempDir dir;
};

}  // namespace quillora::testing
