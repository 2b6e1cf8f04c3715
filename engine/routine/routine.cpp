/*
 * Keeps coroutines alive as tasks and resumes each one when its wait is over. start() puts a
 * Routine into a task slot and runs it; when it waits, routine_suspend() stores the resume point
 * and the wait in the task, and step() or step_end_of_frame() later resumes from there. A nested
 * routine shares its parent's task and hands control straight back to the parent when it ends.
 * finish() retires a slot and raises its generation, which makes old handles stale.
 */
#include "engine/routine/routine.hpp"

#include <array>
#include <new>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Frames are rounded up to 64-byte classes; freed frames are kept for reuse.
constexpr std::size_t kBucketBytes = 64;
constexpr std::size_t kBuckets = 32;  // frames up to 2 KiB are pooled
struct FreeNode {
  FreeNode* next;
};
std::array<FreeNode*, kBuckets>& free_lists() {
  static std::array<FreeNode*, kBuckets> lists{};
  return lists;
}

}  // namespace

void* routine_frame_alloc(std::size_t size) {
  // Rounds up: 100 bytes give bucket 2, a 128-byte block, while 2049 give 33, which is past the
  // pool and goes to the heap.
  std::size_t bucket = (size + kBucketBytes - 1) / kBucketBytes;
  if (bucket == 0 || bucket > kBuckets) return ::operator new(size);
  FreeNode*& head = free_lists()[bucket - 1];
  if (head) {
    FreeNode* node = head;
    head = node->next;
    return node;
  }
  // Allocates the whole class, not just size, because the block may later serve a larger frame of
  // the same bucket.
  return ::operator new(bucket* kBucketBytes);
}

// size must equal the one given at allocation, since it alone picks the list the block returns to.
void routine_frame_free(void* p, std::size_t size) {
  std::size_t bucket = (size + kBucketBytes - 1) / kBucketBytes;
  if (bucket == 0 || bucket > kBuckets) {
    ::operator delete(p);
    return;
  }
  auto* node = static_cast<FreeNode*>(p);
  node->next = free_lists()[bucket - 1];
  free_lists()[bucket - 1] = node;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // Routine::done() reads this flag. The frame stays suspended here until its Routine destroys it,
  // while control passes to the awaiting parent or, for a root, back to resume().
  p.finished = true;
  if (p.continuation) return p.continuation;
  return std::noop_coroutine();
}

// The coroutine still reaches its final suspend after this, so when a nested routine throws, its
// parent runs on to its next wait before the task ends.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::errorf("Routine stopped by an exception: {}", e.what());
  } catch (...) {
    Log::error("Routine stopped by an unknown exception");
  }
  // The routine ends here; its task is stopped when control returns to the scheduler.
  if (task) task->stop_requested = true;
}

RoutineWait make_wait(WaitKind kind, double seconds) {
  RoutineWait w;
  w.kind = kind;
  // Waits end at the earliest on the next tick ("at least until the next frame").
  w.not_before_frame = kind == WaitKind::EndOfFrame ? Time::frame_count() : Time::frame_count() + 1;
  if (kind == WaitKind::ScaledTime) w.until_time = Time::time() + seconds;
  if (kind == WaitKind::UnscaledTime) w.until_time = Time::unscaled_time() + seconds;
  return w;
}

void routine_suspend(RoutineTask* task, std::coroutine_handle<> resume_point, const RoutineWait& wait) {
  if (!task) return;  // a routine resumed by hand outside the scheduler
  // This is the innermost suspended coroutine, so the scheduler resumes a nested routine directly,
  // without going through its parents.
  task->resume_point = resume_point;
  task->wait = wait;
}

// ---------------------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
  if (!routine.valid() || routine.done()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(tasks_.size());
    tasks_.push_back(std::make_unique<RoutineTask>());
  }
  RoutineTask& task = *tasks_[index];
  task.root = std::move(routine);
  task.owner = owner;
  task.owner_serial = owner ? owner->serial() : 0;
  task.in_use = true;
  task.stop_requested = false;
  task.wait = {};
  task.root.handle().promise().task = &task;
  task.resume_point = task.root.handle();
  order_.push_back(index);
  // Taken before the first step: if the routine ends within it, finish() raises the generation and
  // the caller gets a handle that is already stale.
  RoutineHandle handle{index, task.generation};
  resume(task);
  if (task.in_use && (task.root.done() || task.stop_requested)) finish(index);
  return handle;
}

void RoutineScheduler::resume(RoutineTask& task) {
  task.running = true;
  // Cleared before resuming, because the routine writes its next wait and resume point before
  // resume() returns.
  task.wait = {};
  std::coroutine_handle<> point = task.resume_point;
  task.resume_point = {};
  point.resume();
  task.running = false;
}

void RoutineScheduler::finish(uint32_t index) {
  RoutineTask& task = *tasks_[index];
  if (!task.in_use) return;
  // The slot is retired before the frame dies: dying is destroyed on return, so destructors that
  // run then find the handle stale and the lists settled.
  task.in_use = false;
  ++task.generation;
  task.owner = nullptr;
  // Destroying the root frame destroys nested routines awaited inside it.
  Routine dying = std::move(task.root);
  task.resume_point = {};
  for (size_t i = 0; i < order_.size(); ++i)
    if (order_[i] == index) {
      order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  free_.push_back(index);
}

void RoutineScheduler::stop(RoutineHandle handle) {
  if (!is_running(handle)) return;
  RoutineTask& task = *tasks_[handle.index];
  if (task.running) {
    task.stop_requested = true;  // it stops at its next wait
    return;
  }
  finish(handle.index);
}

void RoutineScheduler::stop_all(const Component* owner) {
  for (size_t i = 0; i < order_.size();) {
    uint32_t index = order_[i];
    RoutineTask& task = *tasks_[index];
    if (task.owner == owner && owner) {
      if (task.running) {
        task.stop_requested = true;
        ++i;
      } else {
        finish(index);  // erases order_[i]
      }
    } else {
      ++i;
    }
  }
}

bool RoutineScheduler::is_running(RoutineHandle handle) const {
  return handle.index < tasks_.size() && tasks_[handle.index]->in_use &&
         tasks_[handle.index]->generation == handle.generation;
}

size_t RoutineScheduler::running_count() const { return order_.size(); }

bool RoutineScheduler::wait_over(const RoutineTask& task) const {
  const RoutineWait& w = task.wait;
  if (Time::frame_count() < w.not_before_frame) return false;
  constexpr double kEpsilon = 1e-6;  // ticks add up in floating point
  switch (w.kind) {
    case WaitKind::None: return false;
    case WaitKind::NextFrame: return true;
    // Ten ticks of 0.1 add up to 0.9999999999999999, which must still end a wait until 1.0.
    case WaitKind::ScaledTime: return Time::time() + kEpsilon >= w.until_time;
    case WaitKind::UnscaledTime: return Time::unscaled_time() + kEpsilon >= w.until_time;
    case WaitKind::EndOfFrame: return false;
    case WaitKind::Until: return w.predicate(w.predicate_context);
  }
  return false;
}

void RoutineScheduler::step() {
  // Routines started while stepping wait at least for the next tick, so a snapshot suffices.
  step_buffer_.assign(order_.begin(), order_.end());
  // A slot that was finished and reused during this loop is passed over, as its new wait cannot
  // end in this frame.
  for (uint32_t index : step_buffer_) {
    RoutineTask& task = *tasks_[index];
    if (!task.in_use || task.running) continue;
    if (task.owner && task.owner->is_destroyed()) continue;  // stopped at the end of the tick
    if (!wait_over(task)) continue;
    resume(task);
    if (task.in_use && (task.root.done() || task.stop_requested)) finish(index);
  }
}

void RoutineScheduler::step_end_of_frame() {
  // Each index is in the snapshot once, so a routine that loops on end_of_frame() runs once per
  // call.
  step_buffer_.assign(order_.begin(), order_.end());
  for (uint32_t index : step_buffer_) {
    RoutineTask& task = *tasks_[index];
    if (!task.in_use || task.running || task.wait.kind != WaitKind::EndOfFrame) continue;
    resume(task);
    if (task.in_use && (task.root.done() || task.stop_requested)) finish(index);
  }
}

void RoutineScheduler::clear() {
  while (!order_.empty()) finish(order_.back());
}

// Goes to the world that is current at the call, so a handle is to be used while the world that
// issued it is current.
RoutineHandle start_routine(Component* owner, Routine routine) {
  return World::current().routines().start(owner, std::move(routine));
}
void stop_routine(RoutineHandle handle) { World::current().routines().stop(handle); }
void stop_all_routines(const Component* owner) { World::current().routines().stop_all(owner); }

}  // namespace engine
