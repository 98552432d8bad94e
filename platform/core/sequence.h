#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   Sequence GateBehavior::enter() {
//       fade->DoFadeIn(next);
//       co_await wait(1.0);      // seconds of scaled game time
//       details->saveRoomId();
//       co_await nextFrame();
//   }
//   startSequence(enter());
//
// A sequence runs at once up to its first wait, resumes in the frame's
// "sequences" phase, and ends with its owner: stopped by its handle, when its
// object is hidden or destroyed, or when the room it lives in ends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace ew {

class Scheduler;

class Sequence {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint64_t id = 0;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    // Hands the coroutine over to a scheduler.
    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() { if (h_) h_.destroy(); h_ = {}; }
    Handle h_;
};

// Identifies a running sequence; 0 is "none". Stale handles are harmless.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

// co_await wait(seconds): resumes at the first frame at which at least that much
// scaled time has passed since the wait began.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }

// co_await nextFrame(): resumes in the next frame's sequences phase.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitFrame nextFrame() { return {}; }

}  // namespace ew
