#pragma once
// How a lower layer reaches a higher one. The lower layer owns a small interface and calls it
// through `Bound<I>::get()`; the composition root binds an implementation at start-up. Every
// interface that the program calls registers its name, so the start-up check can name each one
// nobody bound. A call through an unbound interface is a programming error: it is logged with the
// interface's name and the program stops, never a silent no-op.
//
// An interface declares its name for the log and the check:
//   struct RunScreens { static constexpr std::string_view kBindingName = "RunScreens"; ... };
#include <string_view>
#include <vector>

namespace engine {

class Bindings {
 public:
  // Names of the interfaces this program calls that have no implementation bound, in name order.
  static std::vector<std::string_view> unbound();
  // Logs an error naming each unbound interface; false when there is one.
  static bool check();

  // What Bound<I> registers about itself.
  struct Slot {
    std::string_view name;
    bool (*is_bound)();
  };
  static int add(Slot slot);
  [[noreturn]] static void unbound_call(std::string_view name);
};

template <class I>
class Bound {
 public:
  // Binds `impl` for as long as it lives; the binder unbinds it before it goes.
  static void bind(I& impl) {
    touch_registration();
    impl_ = &impl;
  }
  // Unbinds `impl` if it is the bound one (a later binding stays).
  static void unbind(const I& impl) {
    if (impl_ == &impl) impl_ = nullptr;
  }
  static bool is_bound() { return impl_ != nullptr; }
  static I& get() {
    touch_registration();
    if (!impl_) [[unlikely]]
      Bindings::unbound_call(I::kBindingName);
    return *impl_;
  }

 private:
  // Naming the registration odr-uses it, so every interface that is called or bound is listed.
  static void touch_registration() { static_cast<void>(&registration_); }
  static inline I* impl_ = nullptr;
  static inline const int registration_ = Bindings::add({I::kBindingName, &Bound<I>::is_bound});
};

// Binds an implementation for the scope of this object (a test's recorder, a screen's lifetime).
template <class I>
class ScopedBinding {
 public:
  explicit ScopedBinding(I& impl) : impl_(impl) { Bound<I>::bind(impl); }
  ~ScopedBinding() { Bound<I>::unbind(impl_); }
  ScopedBinding(const ScopedBinding&) = delete;
  ScopedBinding& operator=(const ScopedBinding&) = delete;

 private:
  I& impl_;
};

}  // namespace engine
