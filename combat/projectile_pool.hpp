#pragma once
// Idle projectiles of one kind, taken from the front and given back at the end. The handles are
// weak: a projectile of a room that has gone is skipped instead of reused.
#include <vector>

#include "engine/scene/object.hpp"

namespace vorlash {

template <class T>
T* take_front(std::vector<engine::Ref<T>>& pool) {
  while (!pool.empty()) {
    T* t = pool.front().get();
    pool.erase(pool.begin());
    if (t) return t;
  }
  return nullptr;
}

// Deactivates `t` and appends it; a second release of the same projectile changes nothing.
template <class T>
void give_back(std::vector<engine::Ref<T>>& pool, T* t) {
  if (!t || t->in_pool) return;
  t->in_pool = true;
  t->object().set_active(false);
  pool.push_back(t);
}

}  // namespace vorlash
