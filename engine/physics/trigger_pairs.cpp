/*
 * Merges two sorted pair lists, the last step's and this one's, into events. Each step runs
 * begin_step, add per pair, then finish_step, whose list becomes the next step's baseline.
 */
#include "engine/physics/trigger_pairs.hpp"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

// Generations count, so a reused slot yields Exit for the old collider and Enter for the new one.
auto key(const TriggerEvent& e) {
  return std::tie(e.trigger.index, e.trigger.generation, e.other.index, e.other.generation);
}
bool less(const TriggerEvent& a, const TriggerEvent& b) { return key(a) < key(b); }

TriggerEvent with_phase(TriggerEvent e, TriggerPhase phase) {
  e.phase = phase;
  return e;
}

}  // namespace

void TriggerPairs::add(ColliderId trigger, uint64_t trigger_user_data, ColliderId other, uint64_t other_user_data) {
  current_.push_back({TriggerPhase::Stay, trigger, other, trigger_user_data, other_user_data});
}

std::span<const TriggerEvent> TriggerPairs::finish_step() {
  std::sort(current_.begin(), current_.end(), less);
  events_.clear();
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    // Previous {A, B} against current {B, C} gives Exit A, Stay B, Enter C.
    if (j == current_.size() || (i < previous_.size() && less(previous_[i], current_[j]))) {
      events_.push_back(with_phase(previous_[i++], TriggerPhase::Exit));
    } else if (i == previous_.size() || less(current_[j], previous_[i])) {
      events_.push_back(with_phase(current_[j++], TriggerPhase::Enter));
    } else {
      events_.push_back(with_phase(current_[j++], TriggerPhase::Stay));
      ++i;
    }
  }
  // current_ now holds the older pairs until begin_step clears them.
  std::swap(previous_, current_);
  return events_;
}

void TriggerPairs::reserve(size_t pairs) {
  previous_.reserve(pairs);
  current_.reserve(pairs);
  events_.reserve(2 * pairs);  // a step's exits and its enters
}

void TriggerPairs::clear() {
  previous_.clear();
  current_.clear();
  events_.clear();
}

}  // namespace engine
