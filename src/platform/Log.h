// The debug log: one line per message. The game never stops on a logged problem.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bm {

class Log {
public:
    virtual ~Log() = default;
    virtual void Write(std::string_view line) = 0;
};

// Writes each line to standard error with a "brawlmora: " prefix.
class ConsoleLog : public Log {
public:
    void Write(std::string_view line) override;
};

// Keeps every line, for tests; can also echo to standard error.
class MemoryLog : public Log {
public:
    explicit MemoryLog(bool echo = false) : echo_(echo) {}
    void Write(std::string_view line) override;
    const std::vector<std::string>& Lines() const { return lines_; }
    // True if any line contains the given text.
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

}  // namespace bm
