// The program's start-up check: with every interface bound it starts; with any one left out it
// refuses, naming that one, and a call through it stops the program.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/bindings.hpp"
#include "engine/core/binding.hpp"
#include "tests/app/run_program.hpp"

namespace {

using namespace vorlash;

// Leaves `I` out of the program's bindings and runs the start-up check as the program does.
template <class I>
void refuses_without() {
  SCOPED_TRACE(std::string(I::kBindingName));
  app::ProcessBindings bindings;
  ASSERT_EQ(app::check_bindings(true), 0) << "everything bound";
  I& bound = engine::Bound<I>::get();
  engine::Bound<I>::unbind(bound);
  testing::internal::CaptureStderr();
  int status = app::check_bindings(true);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, app::kUnboundStatus);
  EXPECT_NE(said.find("nothing implements " + std::string(I::kBindingName)), std::string::npos) << said;
  // Released builds play on, but say so all the same.
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::check_bindings(false), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(std::string(I::kBindingName)), std::string::npos);
  engine::Bound<I>::bind(bound);
}

TEST(Bindings, TheStartRefusesAnyInterfaceLeftUnboundAndNamesIt) {
  refuses_without<OfferScreens>();
  refuses_without<RunHud>();
  refuses_without<PowerBar>();
  refuses_without<RunStops>();
  refuses_without<MenuScreens>();
  // Every interface the program calls is among those above.
  app::ProcessBindings bindings;
  EXPECT_TRUE(engine::Bindings::unbound().empty());
}

TEST(Bindings, TheProgramStartsWithEveryInterfaceBound) {
  auto dir = fresh_dir("bindings");
  ProgramResult r = run_vorlash("--headless --frames 30 --zone 1 --seed 2 --data-dir " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("BINDING"), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
