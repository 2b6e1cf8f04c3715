#pragma once
// Counts heap allocations so a test can prove a stretch of code made none: read
// allocation_count() before and after. Every way onto the heap counts: malloc, calloc, realloc,
// the aligned allocators and every operator new. Only a program built with COUNTS_ALLOCATIONS
// (tests/CMakeLists.txt) links the replacements in allocation_counter.cpp.
//
// The count is per thread: it is the calling thread's own. SDL's audio thread, the remote
// configuration worker and the loopback servers allocate on their own time, and a stretch measured
// on the game's thread must neither see them nor turn flaky when they happen to run.

namespace test_support {
long allocation_count();
}  // namespace test_support
