// Runs the command-line tool that sits beside the test program and collects what it prints on
// standard output and its exit code.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tenfold::testing {

struct CliResult {
    int exitCode = -1;
    std::string out;
};

inline CliResult RunCli(const std::string& args)
{
    const std::filesystem::path cli = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tenfold-cli";
    CliResult r;
    FILE* pipe = popen((cli.string() + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace tenfold::testing
