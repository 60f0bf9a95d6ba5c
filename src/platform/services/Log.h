// Info and error lines, stamped with the frame time, into a sink tests and tools can read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tf {

enum class LogLevel { Info, Error };

struct LogLine {
    double time = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    void Info(const std::string& text) { Write(LogLevel::Info, text); }
    void Error(const std::string& text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, const std::string& text);

    // The kept lines, oldest first.
    std::span<const LogLine> lines() const { return {lines_.data() + first_, lines_.size() - first_}; }
    // Lines written since the start, kept or not: the kept lines are the last lines().size() of
    // them, so a reader that follows the log counts by this, not by a place in lines().
    std::uint64_t written() const { return written_; }
    void Clear()
    {
        lines_.clear();
        first_ = 0;
    }
    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;

    // Also echo each line to standard error (play and the demo turn this on).
    bool echo = false;
    std::function<double()> clock;
    // Lines kept in memory; the oldest go first so a long session cannot grow without bound.
    size_t capacity = 100000;

private:
    // Lines before first_ are dropped ones, erased together once there are as many of them as
    // the capacity: each line costs the same however full the log is.
    std::vector<LogLine> lines_;
    size_t first_ = 0;
    std::uint64_t written_ = 0;
};

// The engine's log, reached from anywhere in game code.
Log& GameLog();

} // namespace tf
