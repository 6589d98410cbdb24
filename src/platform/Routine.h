// Timed routines as C++20 coroutines. A component starts one with StartRoutine(Fn()); inside,
// `co_await Wait(0.2f)` resumes on the first frame at least 0.2 s of game time later,
// `co_await NextFrame()` on the next frame, `co_await Until(pred)` once pred() holds.
// A routine is dropped, never resumed, once its owner object is destroyed or it is stopped.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace bm {

class Routine {
public:
    struct promise_type {
        // When the routine may continue: game time, next frame, or a condition.
        double resumeAt = 0.0;
        // Seconds asked for by the last Wait(); turned into resumeAt by the scheduler.
        float waitSeconds = -1.0f;
        bool waitFrame = false;
        std::function<bool()> until;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// Awaitables. Each records what it waits for in the promise; the scheduler reads it.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds < 0 ? 0 : seconds; }
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitFrame = true; }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) { h.promise().until = std::move(predicate); }
    void await_resume() const noexcept {}
};

inline WaitSeconds Wait(float seconds) { return WaitSeconds{seconds}; }
inline WaitNextFrame NextFrame() { return {}; }
inline WaitUntil Until(std::function<bool()> predicate) { return WaitUntil{std::move(predicate)}; }

}  // namespace bm
