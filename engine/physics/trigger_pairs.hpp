#pragma once
// Turns the set of trigger overlaps seen at each step into enter/stay/exit events. Both sets live in
// buffers that are reused, so a steady room allocates nothing here.
#include <span>
#include <vector>

#include "engine/physics/collider.hpp"

namespace engine {

class TriggerPairs {
 public:
  // Starts collecting the overlaps of a new step.
  void begin_step() { current_.clear(); }
  // Records one overlapping pair of this step (each pair once).
  void add(ColliderId trigger, uint64_t trigger_user_data, ColliderId other, uint64_t other_user_data);
  // Compares this step with the last one. Events come sorted by (trigger, other) slot, so their
  // order does not depend on how the pairs were found. The span lives until the next finish_step.
  std::span<const TriggerEvent> finish_step();
  // Forgets every pair without events (a world being cleared).
  void clear();
  // Room for `pairs` overlaps in each buffer.
  void reserve(size_t pairs);

 private:
  std::vector<TriggerEvent> previous_;  // phase unused: pairs overlapping at the last step
  std::vector<TriggerEvent> current_;
  std::vector<TriggerEvent> events_;
};

}  // namespace engine
