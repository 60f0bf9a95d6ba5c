// Work run in a child process whose answer comes back as text through a pipe: how the tools use
// every core for many games or deals. The answer is far smaller than a pipe holds, so the child
// never blocks on it and the parent may wait for whichever child ends first.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace tenfold {

// Forks a child that runs `work` and writes what it returns to a pipe, then exits (0, or 3 when
// the pipe broke). Returns the child's pid and sets `readFd` to the pipe's read end; -1 when no
// pipe or child could be made.
pid_t RunInChild(const std::function<std::string()>& work, int& readFd);
// Everything the child wrote, once it has ended; closes `fd`.
std::string ReadAll(int fd);

} // namespace tenfold
