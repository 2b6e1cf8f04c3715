#pragma once
// A list of entries, each an event kind and the callbacks to run on it, for areas that need raw
// press / release events (on-screen action buttons, press-to-show hints). Entries are addressed by
// index, in the order they were added; the touch controls expect entry 0 to be the press and
// entry 1 the release. PointerExit also runs when a finger lifts off the area, after PointerUp.
// It fires whatever a Button on the same object says about `interactable`.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/ui/callbacks.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

enum class TriggerEvent : uint8_t { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag };

class EventTrigger : public Widget {
 public:
  struct Entry {
    TriggerEvent event_id = TriggerEvent::PointerDown;
    Callbacks<const PointerData&> callback;
  };

  // Entries never move once added (a callback may add more while it runs).
  Entry& add_entry(TriggerEvent event_id);
  // Null (and logged) when there is no such entry.
  Entry* entry(size_t index);
  size_t entry_count() const { return triggers_.size(); }
  std::deque<Entry>& triggers() { return triggers_; }

  bool handles_pointer() const override { return true; }
  void on_pointer_enter(const PointerData& d) override { fire(TriggerEvent::PointerEnter, d); }
  void on_pointer_exit(const PointerData& d) override { fire(TriggerEvent::PointerExit, d); }
  void on_pointer_down(const PointerData& d) override { fire(TriggerEvent::PointerDown, d); }
  void on_pointer_up(const PointerData& d) override { fire(TriggerEvent::PointerUp, d); }
  void on_pointer_click(const PointerData& d) override { fire(TriggerEvent::PointerClick, d); }
  void on_pointer_drag(const PointerData& d) override { fire(TriggerEvent::Drag, d); }

 private:
  void fire(TriggerEvent kind, const PointerData& data);
  std::deque<Entry> triggers_;
};

}  // namespace engine::ui
