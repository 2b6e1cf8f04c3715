#pragma once
// Runs routines for the world: starts them, resumes them when their wait is over, stops them
// with their owner.
#include <memory>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"

namespace engine {

struct RoutineTask {
  Routine root;
  std::coroutine_handle<> resume_point;
  RoutineWait wait;
  Component* owner = nullptr;  // null: lives until stopped
  uint32_t owner_serial = 0;
  uint32_t generation = 0;
  bool in_use = false;
  bool running = false;
  bool stop_requested = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait; the handle stays valid while it runs.
  RoutineHandle start(Component* owner, Routine routine);
  void stop(RoutineHandle handle);
  void stop_all(const Component* owner);
  bool is_running(RoutineHandle handle) const;
  size_t running_count() const;

  // Resumes every routine whose wait is over (call after update).
  void step();
  // Resumes routines waiting for the end of the frame (call after late_update).
  void step_end_of_frame();
  void clear();

 private:
  void resume(RoutineTask& task);
  void finish(uint32_t index);
  bool wait_over(const RoutineTask& task) const;

  std::vector<std::unique_ptr<RoutineTask>> tasks_;  // boxed: promises point at their task
  std::vector<uint32_t> free_;
  std::vector<uint32_t> order_;  // start order of live tasks
  std::vector<uint32_t> step_buffer_;
};

// Starts a routine owned by a component (it dies with the component).
RoutineHandle start_routine(Component* owner, Routine routine);
void stop_routine(RoutineHandle handle);
void stop_all_routines(const Component* owner);

}  // namespace engine
