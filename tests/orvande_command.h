// The program run as other programs run it: its exit code, standard output
// and standard error.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct CommandRun {
    int code;
    std::string out, err;
};

// `orvande ARGUMENTS`. The standard error goes to a file of its own: ctest
// runs the tests of a group side by side.
inline CommandRun RunOrvande(const std::string& arguments) {
    std::string errPath = ::testing::TempDir() + "orvande_err_XXXXXX";
    const int fd = mkstemp(errPath.data());
    if (fd < 0) return {-1, {}, {}};
    close(fd);
    const std::string command = std::string(ORVANDE_BINARY) + " " + arguments + " 2>" + errPath;
    CommandRun r{-1, {}, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* f = fopen(errPath.c_str(), "r")) {
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) r.err.append(buffer, n);
        fclose(f);
    }
    std::remove(errPath.c_str());
    return r;
}
