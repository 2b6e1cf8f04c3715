#pragma once
// Resumable routines: C++20 coroutines owned by a component and stepped once per tick.
//
//   Routine blink(Light& l) {
//     while (true) { l.toggle(); co_await wait_seconds(0.5f); }
//   }
//   start_routine(blink(light));
//
// Awaitables: next_frame(), wait_seconds(s) (scaled time: stands still while the time scale is 0),
// wait_seconds_unscaled(s), end_of_frame(), until(predicate), and any other Routine (runs it
// inside this one; a nested routine that never waits finishes in the same step).
// Starting a routine runs it at once up to its first wait, so its first step sees the same frame
// as its caller. Every wait resumes at the earliest on the next tick, except end_of_frame(), which resumes
// in the same tick after late_update. Routines die with their owner: destroying the component or
// deactivating its object stops them (a stopped routine's frame is destroyed, running destructors).
// Order: routines are resumed after update, in the order they were started; end-of-frame
// routines after late_update.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineTask;

// Size-bucketed free lists for coroutine frames, so steady play does not hit the heap.
void* routine_frame_alloc(std::size_t size);
void routine_frame_free(void* p, std::size_t size);

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    bool finished = false;

    static void* operator new(std::size_t size) { return routine_frame_alloc(size); }
    static void operator delete(void* p, std::size_t size) { routine_frame_free(p, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.promise().finished; }
  Handle handle() const { return handle_; }

  // Awaiting a routine runs it in place.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.promise().finished; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().continuation = parent;
      child.promise().task = parent.promise().task;
      return child;
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine; stale once it has finished or been stopped.
struct RoutineHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, NextFrame, ScaledTime, UnscaledTime, EndOfFrame, Until };

// What a suspended routine waits for; written by the awaitables below.
struct RoutineWait {
  WaitKind kind = WaitKind::None;
  uint64_t not_before_frame = 0;
  double until_time = 0;
  bool (*predicate)(const void*) = nullptr;
  const void* predicate_context = nullptr;
};

void routine_suspend(RoutineTask* task, std::coroutine_handle<> resume_point, const RoutineWait& wait);
RoutineWait make_wait(WaitKind kind, double seconds);

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    routine_suspend(h.promise().task, h, make_wait(kind, seconds));
  }
  void await_resume() const noexcept {}
};

inline WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter wait_seconds(double seconds) { return {WaitKind::ScaledTime, seconds}; }
inline WaitAwaiter wait_seconds_unscaled(double seconds) { return {WaitKind::UnscaledTime, seconds}; }
inline WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame, 0}; }

// A reusable wait object (the game shares one 0.1 s wait among its polling loops).
struct WaitForSeconds {
  double seconds;
  WaitAwaiter operator co_await() const { return wait_seconds(seconds); }
};

template <class Pred>
struct UntilAwaiter {
  Pred predicate;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    RoutineWait w = make_wait(WaitKind::Until, 0);
    w.predicate = [](const void* ctx) { return static_cast<bool>((*static_cast<const Pred*>(ctx))()); };
    w.predicate_context = &predicate;
    routine_suspend(h.promise().task, h, w);
  }
  void await_resume() const noexcept {}
};

// Resumes on the first later tick on which the predicate holds (checked once per tick).
template <class Pred>
UntilAwaiter<Pred> until(Pred predicate) {
  // This compiler can destroy an awaited temporary twice: a predicate that owned something (a
  // captured shared_ptr) would be freed twice, so predicates hold plain pointers and values.
  static_assert(std::is_trivially_destructible_v<Pred>, "capture plain pointers or values in an until() predicate");
  return UntilAwaiter<Pred>{std::move(predicate)};
}

}  // namespace engine
