/*
 * Both logs print with a length-limited %.*s because a string_view need not end in a zero byte,
 * and MemoryLog stores its own copy of the line.
 */
#include "platform/Log.h"

#include <cstdio>

namespace bm {

void ConsoleLog::Write(std::string_view line) {
    std::fprintf(stderr, "brawlmora: %.*s\n", int(line.size()), line.data());
}

void MemoryLog::Write(std::string_view line) {
    lines_.emplace_back(line);
    if (echo_) std::fprintf(stderr, "brawlmora: %.*s\n", int(line.size()), line.data());
}

bool MemoryLog::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace bm
