#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class SequenceScheduler;

/// Identifies a started sequence; it stays valid (and reads as not running) after the end.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

/// Waits until the next frame.
struct WaitFrame {};
/// Waits this many seconds of game time.
struct WaitSeconds {
  float seconds;
};
/// Waits until the condition holds (tested once a frame).
struct WaitUntil {
  std::function<bool()> condition;
};

/// A sequence of steps over several frames, written as a C++20 coroutine:
///   Sequence Waves() { co_await WaitSeconds{1.5f}; ... }
/// Started through Component::StartSequence; the first step runs at once. A sequence can
/// wait for another one: `co_await StartSequence(Other())` or `co_await Other()`.
class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Frame, Seconds, Until, Sequence };

  struct promise_type {
    SequenceScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    WaitKind waitKind = WaitKind::None;
    double waitUntilTime = 0;
    std::function<bool()> waitCondition;
    SequenceHandle waitSequence;
    std::uint64_t suspendedFrame = 0;

    // Coroutine frames come from a pool of recycled frames (sequences start often: a
    // bullet's end, each wave), so that a steady frame allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    struct Awaiter {
      promise_type* promise;
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitFrame);
    Awaiter await_transform(WaitSeconds wait);
    Awaiter await_transform(WaitUntil wait);
    Awaiter await_transform(SequenceHandle other);
    /// Starts `other` under the same owner and waits for it to end.
    Awaiter await_transform(Sequence&& other);
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  /// Gives up ownership of the coroutine (to the scheduler).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) {
      handle_.destroy();
    }
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
