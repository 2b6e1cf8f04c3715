/*
 * Stores entries in the order they were added and, on a pointer event, runs the callbacks of those
 * whose kind matches.
 */
#include "engine/ui/event_trigger.hpp"

#include "engine/core/log.hpp"

namespace engine::ui {

EventTrigger::Entry& EventTrigger::add_entry(TriggerEvent event_id) {
  // Growing a deque at its end leaves references to earlier entries valid, even while one of their
  // callbacks runs.
  triggers_.emplace_back();
  triggers_.back().event_id = event_id;
  return triggers_.back();
}

EventTrigger::Entry* EventTrigger::entry(size_t index) {
  if (index < triggers_.size()) return &triggers_[index];
  Log::errorf("UI: event trigger on '{}' has no entry {} (it has {})", object().name, index, triggers_.size());
  return nullptr;
}

void EventTrigger::fire(TriggerEvent kind, const PointerData& data) {
  // By index: a callback may add entries.
  for (size_t i = 0; i < triggers_.size(); ++i)
    if (triggers_[i].event_id == kind) triggers_[i].callback.invoke(data);
}

}  // namespace engine::ui
