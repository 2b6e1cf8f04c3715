// The benchmarks play the game as the program does: every interface bound, for the whole run.
#include "app/bindings.hpp"

namespace {

vorlash::app::ProcessBindings bindings;

}  // namespace
