/*
 * Checks that an interface type counts as unbound until a scoped binding supplies an object, that
 * calls then reach that object, and that leaving the scope unbinds it again.
 */
#include "engine/core/binding.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Doorbell {
  static constexpr std::string_view kBindingName = "Doorbell";
  virtual ~Doorbell() = default;
  virtual int ring() = 0;
};

struct Recorder : Doorbell {
  int rings = 0;
  int ring() override { return ++rings; }
};

// Holds the result in a local so both iterators come from one container.
bool listed_unbound(std::string_view name) {
  auto names = engine::Bindings::unbound();
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(Bindings, AnInterfaceIsListedUntilBoundAndCallsReachTheBoundImplementation) {
  EXPECT_TRUE(listed_unbound("Doorbell"));
  EXPECT_FALSE(engine::Bindings::check());
  Recorder first, second;
  {
    engine::ScopedBinding<Doorbell> scope(first);
    EXPECT_FALSE(listed_unbound("Doorbell"));
    EXPECT_EQ(engine::Bound<Doorbell>::get().ring(), 1);
    // Unbinding something that is not the bound implementation leaves the binding alone.
    engine::Bound<Doorbell>::unbind(second);
    // The count going from 1 to 2 shows that `first` is still the one answering.
    EXPECT_EQ(engine::Bound<Doorbell>::get().ring(), 2);
  }
  EXPECT_TRUE(listed_unbound("Doorbell"));
  EXPECT_EQ(first.rings, 2);
}

TEST(BindingsDeathTest, ACallThroughAnUnboundInterfaceStopsTheProgramNamingIt) {
  // This style re-runs the test binary for the dying child instead of continuing from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(engine::Bound<Doorbell>::get().ring(), "Doorbell was called but nothing implements it");
}

}  // namespace
