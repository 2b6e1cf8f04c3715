#include "engine/core/binding.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Filled during static initialisation, before main; a function-local static has no order problem.
std::vector<Bindings::Slot>& slots() {
  static std::vector<Bindings::Slot> all;
  return all;
}

}  // namespace

int Bindings::add(Slot slot) {
  slots().push_back(slot);
  return static_cast<int>(slots().size());
}

std::vector<std::string_view> Bindings::unbound() {
  std::vector<std::string_view> names;
  for (const Slot& s : slots())
    if (!s.is_bound()) names.push_back(s.name);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool Bindings::check() {
  std::vector<std::string_view> missing = unbound();
  // Loud even where the log's output is off: this is a build that cannot play as designed.
  for (std::string_view name : missing) {
    Log::errorf("BINDING: nothing implements {} (bind it at start-up)", name);
    std::fprintf(stderr, "BINDING: nothing implements %.*s (bind it at start-up)\n", static_cast<int>(name.size()),
                 name.data());
  }
  return missing.empty();
}

void Bindings::unbound_call(std::string_view name) {
  Log::errorf("BINDING: {} was called but nothing implements it", name);
  std::fprintf(stderr, "BINDING: %.*s was called but nothing implements it\n", static_cast<int>(name.size()),
               name.data());
  std::abort();
}

}  // namespace engine
