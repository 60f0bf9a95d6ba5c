/*
 * Gives the process an X display when the environment names none, by starting Xvfb as a child and
 * setting DISPLAY. Ensure has to run before SDL starts video, which looks for its display then.
 * Stop ends the child, waits for it and removes the variable.
 */
#include "platform/hosts/native/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/hosts/native/NativeWindow.h"

namespace tf {

namespace {

std::string FindXvfb()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    dirs += ":/usr/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
        // Empty entries, as between the colons of "a::b", are skipped.
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

} // namespace

VirtualDisplay::~VirtualDisplay() { Stop(); }

bool VirtualDisplay::Ensure(std::string& why)
{
    if (NativeWindow::DisplayNamed()) return true;
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        why = "no display and no Xvfb (tools/install-deps installs it)";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe for Xvfb";
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        why = "could not start Xvfb";
        return false;
    }
    if (pid == 0) {
        // The server picks a free display number and writes it to the pipe.
        close(fds[0]);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        const std::string fd = std::to_string(fds[1]);
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
              "-noreset", static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit leaves out the exit handlers and buffered output
        // copied from the parent.
        _exit(127);
    }
    // While the parent held its own write end, a server that died early would never show as end of
    // file on the pipe.
    close(fds[1]);
    pid_ = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Display 99 arrives as "9", "9" and a newline. Each byte may take up to 10 seconds, and end
    // of file also ends the loop.
    while (poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        Stop();
        why = "Xvfb did not start";
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

void VirtualDisplay::Stop()
{
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting collects the ended child, which would otherwise stay as a zombie.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    unsetenv("DISPLAY");
}

} // namespace tf
