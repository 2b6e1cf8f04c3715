/*
 * Keeps a list of registered callbacks and asks them in turn whether an answer is still out.
 */
#include "engine/core/outside_wait.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Wait {
  OutsideWaitId id;
  std::function<bool()> pending;
};

std::vector<Wait>& waits() {
  static std::vector<Wait> all;
  return all;
}

}  // namespace

OutsideWaitId add_outside_wait(std::function<bool()> pending) {
  // Ids start at 1 and count up, so a removed id is not handed out again.
  static OutsideWaitId next = 0;
  waits().push_back({++next, std::move(pending)});
  return next;
}

void remove_outside_wait(OutsideWaitId id) {
  auto& all = waits();
  all.erase(std::remove_if(all.begin(), all.end(), [id](const Wait& w) { return w.id == id; }), all.end());
}

bool outside_wait_pending() {
  // Stops at the first pending wait; an empty function counts as finished. A callback must not add
  // or remove waits, which would invalidate this iteration.
  return std::any_of(waits().begin(), waits().end(), [](const Wait& w) { return w.pending && w.pending(); });
}

}  // namespace engine
