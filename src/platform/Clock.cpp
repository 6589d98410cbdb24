/*
 * Reads the system clock in two forms: plain UTC milliseconds, and local-time ticks that take in
 * the time zone's offset at that moment.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace bm {

namespace {
// Ticks between 0001-01-01 and 1970-01-01.
constexpr int64_t kEpochTicks = 621355968000000000LL;
}

int64_t SystemClock::UtcMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::NowTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const int64_t micros = duration_cast<microseconds>(now.time_since_epoch()).count();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    const int64_t offsetSeconds = local.tm_gmtoff;
    // The offset is added in microseconds, ten ticks each: one hour east adds 36,000,000,000
    // ticks.
    return kEpochTicks + (micros + offsetSeconds * 1000000LL) * 10;
}

}  // namespace bm
