// The heap counter sees every way onto the heap, and only the calling thread's.
#include "tests/support/allocation_counter.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

// Keeps the optimiser from dropping an allocation whose block is never used.
void escape(void* p) { asm volatile("" : : "g"(p) : "memory"); }

// Alignment of 64 is beyond what plain operator new promises on the usual platforms, so new and
// delete of this type go through the separate overloads that take an alignment.
struct alignas(64) Wide {
  char bytes[64];
};

// Going from 16 bytes to 4096 asks for real growth. The block may move, so the caller must replace
// its pointer with the result.
void* grow(void* block) { return std::realloc(block, 4096); }

TEST(AllocationCounter, CountsEachWayOntoTheHeap) {
  // Allocated before any count is read, so the realloc case measures its own call alone and not
  // the malloc that set it up.
  void* held = std::malloc(16);
  escape(held);
  struct Case {
    const char* name;
    // The lambdas capture nothing and so convert to a plain function pointer: calling one adds no
    // allocation of its own. The block goes by reference because realloc may move it.
    void (*run)(void*& held);
  } cases[] = {
      {"malloc",
       [](void*&) {
         void* p = std::malloc(24);
         escape(p);
         std::free(p);
       }},
      {"calloc",
       [](void*&) {
         void* p = std::calloc(3, 8);
         escape(p);
         std::free(p);
       }},
      {"realloc",
       [](void*& h) {
         h = grow(h);
         escape(h);
       }},
      {"aligned_alloc",
       [](void*&) {
         void* p = std::aligned_alloc(64, 128);
         escape(p);
         std::free(p);
       }},
      {"posix_memalign",
       [](void*&) {
         void* p = nullptr;
         ASSERT_EQ(posix_memalign(&p, 64, 128), 0);
         escape(p);
         std::free(p);
       }},
      {"new",
       [](void*&) {
         int* p = new int(7);
         escape(p);
         delete p;
       }},
      {"new[]",
       [](void*&) {
         int* p = new int[9];
         escape(p);
         delete[] p;
       }},
      {"nothrow new",
       [](void*&) {
         int* p = new (std::nothrow) int(7);
         escape(p);
         delete p;
       }},
      {"aligned new",
       [](void*&) {
         Wide* p = new Wide;
         escape(p);
         delete p;
       }},
      {"aligned new[]",
       [](void*&) {
         Wide* p = new Wide[3];
         escape(p);
         delete[] p;
       }},
      {"aligned nothrow new",
       [](void*&) {
         Wide* p = new (std::nothrow) Wide;
         escape(p);
         delete p;
       }},
  };
  for (const Case& c : cases) {
    long before = test_support::allocation_count();
    c.run(held);
    // The counter runs on, so only the difference tells. Frees do not count: malloc followed by
    // free must give 1.
    EXPECT_EQ(test_support::allocation_count() - before, 1) << c.name;
  }
  std::free(held);
  long before = test_support::allocation_count();
  int on_stack[4] = {1, 2, 3, 4};
  escape(on_stack);
  EXPECT_EQ(test_support::allocation_count() - before, 0) << "nothing on the heap, nothing counted";
}

TEST(AllocationCounter, CountsOnlyTheCallingThread) {
  std::atomic<int> phase{0};
  long worker_counted = -1;
  std::thread worker([&] {
    while (phase.load() != 1) std::this_thread::yield();
    long before = test_support::allocation_count();
    for (int i = 0; i < 100; ++i) {
      void* p = std::malloc(32);
      escape(p);
      std::free(p);
    }
    worker_counted = test_support::allocation_count() - before;
    phase.store(2);
  });
  // Read after the thread is built, because starting a std::thread can allocate on the calling
  // thread. The worker holds back until phase 1, so its 100 allocations fall inside this window.
  long before = test_support::allocation_count();
  phase.store(1);
  while (phase.load() != 2) std::this_thread::yield();
  EXPECT_EQ(test_support::allocation_count() - before, 0) << "the worker's allocations are its own";
  worker.join();
  EXPECT_EQ(worker_counted, 100);
}

}  // namespace
