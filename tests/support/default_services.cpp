// Every test program that plays the game binds stand-ins for the outside services for its whole
// run, as the program's composition root binds the desktop ones; a test that looks at what was
// sent binds its own for its scope (TestBinding puts these back afterwards).
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/service_doubles.hpp"

namespace {

class DefaultServices : public ::testing::Environment {
 public:
  void SetUp() override { doubles_ = std::make_unique<vorlash::test_support::BoundServiceDoubles>(); }
  void TearDown() override { doubles_.reset(); }

 private:
  std::unique_ptr<vorlash::test_support::BoundServiceDoubles> doubles_;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new DefaultServices);

}  // namespace
