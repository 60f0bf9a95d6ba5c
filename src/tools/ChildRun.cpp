/*
 * Carries a child's text answer over a pipe: RunInChild forks and gives the parent the read end,
 * and ReadAll drains and closes it, while waiting for the pid is left to the caller.
 */
#include "tools/ChildRun.h"

#include <cerrno>
#include <unistd.h>

namespace tenfold {

namespace {

// False when the pipe broke.
bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0 && errno != EINTR) return false;
        if (n > 0) done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

pid_t RunInChild(const std::function<std::string()>& work, int& readFd)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        close(fds[0]);
        const bool written = WriteAll(fds[1], work());
        close(fds[1]);
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or print twice.
        _exit(written ? 0 : 3);
    }
    // While the parent held a write end, ReadAll would never reach end of file.
    close(fds[1]);
    readFd = fds[0];
    return pid;
}

std::string ReadAll(int fd)
{
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0)
            text.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fd);
    return text;
}

} // namespace tenfold
