#pragma once
// Counts every heap allocation of a test program, so a test can prove a stretch of code made
// none: read allocation_count() before and after. Include in exactly one file of a test program —
// it replaces the global operator new and delete.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace test_support {
inline std::atomic<long> g_allocation_count{0};
inline long allocation_count() { return g_allocation_count.load(std::memory_order_relaxed); }
}  // namespace test_support

// Kept out of line so the optimiser does not pair the malloc with a delete it can see.
[[gnu::noinline]] void* operator new(std::size_t size) {
  test_support::g_allocation_count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
