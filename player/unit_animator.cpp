/*
 * Stores named animation parameters in one list, where a trigger flag, a number and a timestamp
 * share an entry. Setters and consume_trigger go through slot, which adds a missing name, while
 * the const readers go through find and leave the list unchanged.
 */
#include "player/unit_animator.hpp"

#include "engine/core/time.hpp"

namespace vorlash {

UnitAnimator::Param& UnitAnimator::slot(std::string_view name) {
  for (Param& p : params_)
    if (p.name == name) return p;
  // A new entry starts at value 0, not pending, with time -1. The returned reference lasts only
  // until the next insertion, which may move the vector's storage.
  params_.push_back(Param{std::string(name)});
  return params_.back();
}

const UnitAnimator::Param* UnitAnimator::find(std::string_view name) const {
  for (const Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void UnitAnimator::set_trigger(std::string_view name) {
  Param& p = slot(name);
  // Triggers do not queue: setting one twice before it is consumed yields one true result, with
  // the later time.
  p.pending = true;
  p.time = engine::Time::time();
}

bool UnitAnimator::consume_trigger(std::string_view name) {
  Param& p = slot(name);
  bool was = p.pending;
  // The time stays, so trigger_time still answers after the trigger is consumed.
  p.pending = false;
  return was;
}

bool UnitAnimator::trigger_pending(std::string_view name) const {
  const Param* p = find(name);
  return p && p->pending;
}

void UnitAnimator::reset_trigger(std::string_view name) { slot(name).pending = false; }

// Booleans and floats share one field, so set_float("run", 0.5) makes get_bool("run") true.
void UnitAnimator::set_bool(std::string_view name, bool value) { slot(name).value = value ? 1.f : 0.f; }

bool UnitAnimator::get_bool(std::string_view name) const {
  const Param* p = find(name);
  return p && p->value != 0;
}

void UnitAnimator::set_float(std::string_view name, float value) { slot(name).value = value; }

float UnitAnimator::get_float(std::string_view name) const {
  const Param* p = find(name);
  return p ? p->value : 0.f;
}

double UnitAnimator::trigger_time(std::string_view name) const {
  const Param* p = find(name);
  return p ? p->time : -1;
}

}  // namespace vorlash
