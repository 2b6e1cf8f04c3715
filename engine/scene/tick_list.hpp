#pragma once
// Components of the active objects in tick order: by their object's creation, then by their place
// on it. The world keeps one per hook (those with an update, those with a late update) and one per
// component kind, so a tick walks the components it calls and nothing else.
//
// The list keeps room for every component that may join it (`expect`), so switching objects on and
// off never allocates.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/object.hpp"

namespace engine {

class TickList {
 public:
  // One more (fewer) component exists that may be listed.
  void expect() {
    ++expected_;
    if (items_.capacity() < expected_) items_.reserve(std::max<size_t>(2 * expected_, 16));
  }
  void unexpect() { --expected_; }
  // Nothing listed or expected any more (the world freed everything).
  void reset() {
    clear();
    expected_ = 0;
  }

  void insert(Component& c) {
    auto at = std::upper_bound(items_.begin(), items_.end(), key(c),
                               [](const Key& k, const Component* x) { return k < key(*x); });
    items_.insert(at, &c);
    ++version_;
  }
  void erase(Component& c) {
    auto at = std::lower_bound(items_.begin(), items_.end(), key(c),
                               [](const Component* x, const Key& k) { return key(*x) < k; });
    if (at == items_.end() || *at != &c) return;
    items_.erase(at);
    ++version_;
  }
  void clear() {
    items_.clear();
    ++version_;
  }
  size_t size() const { return items_.size(); }
  // The first listed component, its object not being destroyed, that `pred` accepts; or null.
  template <class Pred>
  Component* find(Pred&& pred) const {
    for (Component* c : items_)
      if (!c->object().is_destroyed() && pred(*c)) return c;
    return nullptr;
  }

  // Calls `f` on each listed component whose object is not being destroyed when the walk reaches
  // it, up to the objects created from `end_order` on. `f` may switch objects on and off and add or
  // remove components: the walk goes on after the last component it visited.
  template <class F>
  void walk(uint64_t end_order, F&& f) const {
    uint64_t version = version_;
    for (size_t i = 0; i < items_.size();) {
      Component& c = *items_[i];
      const Key at = key(c);  // read first: `f` may free the component (a destroy at once)
      if (at.order >= end_order) return;
      if (!c.object().is_destroyed()) f(c);
      if (version == version_) {
        ++i;
        continue;
      }
      version = version_;
      i = static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), at,
                                               [](const Key& k, const Component* x) { return k < key(*x); }) -
                              items_.begin());
    }
  }

 private:
  struct Key {
    uint64_t order;
    uint32_t serial;
    bool operator<(const Key& o) const { return order != o.order ? order < o.order : serial < o.serial; }
  };
  // Serials grow with every component added, so on one object they follow its components' order.
  static Key key(const Component& c) { return {c.object().creation_order(), c.serial()}; }

  std::vector<Component*> items_;
  size_t expected_ = 0;
  uint64_t version_ = 0;
};

}  // namespace engine
