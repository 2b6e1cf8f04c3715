#pragma once
// A list of handlers that a widget calls on an event (a button's click, a slider's change, a
// trigger entry). Handlers are added at set-up; calling them allocates nothing. A handler may add
// or clear handlers of the same list while it runs: additions join after the current call and a
// clear takes effect once the call is over, so no running std::function is ever destroyed.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class Callbacks {
 public:
  using Fn = std::function<void(Args...)>;

  void add(Fn fn) {
    if (!fn) return;
    if (depth_ > 0)
      pending_.push_back(std::move(fn));
    else
      fns_.push_back(std::move(fn));
  }
  void clear() {
    if (depth_ > 0)
      clear_pending_ = true;
    else
      fns_.clear();
    pending_.clear();
  }
  size_t size() const { return fns_.size() + pending_.size(); }
  bool empty() const { return size() == 0; }

  void invoke(Args... args) {
    ++depth_;
    size_t n = fns_.size();
    for (size_t i = 0; i < n && !clear_pending_; ++i) fns_[i](args...);
    --depth_;
    if (depth_ > 0) return;
    if (clear_pending_) {
      fns_.clear();
      clear_pending_ = false;
    }
    for (auto& fn : pending_) fns_.push_back(std::move(fn));
    pending_.clear();
  }

 private:
  std::vector<Fn> fns_;
  std::vector<Fn> pending_;
  int depth_ = 0;
  bool clear_pending_ = false;
};

}  // namespace engine::ui
