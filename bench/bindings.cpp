// The benchmarks play the game as the program does: every interface bound, for the whole run. The
// outside services are the tests' stand-ins: a benchmark measures the game, not an upload.
#include "app/bindings.hpp"
#include "tests/support/service_doubles.hpp"

namespace {

vorlash::app::ProcessBindings bindings;
vorlash::test_support::BoundServiceDoubles services;

}  // namespace
