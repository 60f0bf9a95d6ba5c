#include "platform/services/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"

namespace tf {

void Log::Write(LogLevel level, const std::string& text)
{
    LogLine line{clock ? clock() : 0.0, level, text};
    if (echo)
        std::fprintf(stderr, "[%8.3f] %s %s\n", line.time, level == LogLevel::Error ? "error" : "info ", text.c_str());
    if (lines_.size() >= capacity && !lines_.empty()) lines_.erase(lines_.begin());
    lines_.push_back(std::move(line));
}

bool Log::Contains(const std::string& text) const
{
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

int Log::Count(const std::string& text) const
{
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

Log& GameLog() { return Engine::Current().log(); }

} // namespace tf
