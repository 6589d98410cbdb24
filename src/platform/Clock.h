// The local wall clock, read only for save timestamps. Game time comes from the frame loop.
#pragma once

#include <cstdint>

namespace bm {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date-time in 100-nanosecond ticks since 0001-01-01 00:00.
    virtual int64_t NowTicks() = 0;
    // Milliseconds since the Unix epoch, UTC.
    virtual int64_t UtcMillis() = 0;
};

// The machine's clock.
class SystemClock : public Clock {
public:
    int64_t NowTicks() override;
    int64_t UtcMillis() override;
};

// A clock that reads what it is set to, for tests.
class FixedClock : public Clock {
public:
    // 2026-01-01 00:00 local and UTC.
    static constexpr int64_t kDefaultTicks = 639028224000000000LL;
    static constexpr int64_t kDefaultMillis = 1767225600000LL;
    int64_t NowTicks() override { return ticks; }
    int64_t UtcMillis() override { return millis; }
    int64_t ticks = kDefaultTicks;
    int64_t millis = kDefaultMillis;
};

}  // namespace bm
