// The replacements behind allocation_counter.hpp.
//
// A normal build replaces malloc and its kin and forwards them to glibc's own entry points, and
// every operator new goes through them. A sanitizer owns malloc and new itself, so there the
// counter listens to its allocation hook instead and replaces nothing.
#include "tests/support/allocation_counter.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// Address and thread sanitizers bring their own allocator (and the hook).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORLASH_COUNTER_HOOKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang announces its sanitizers through __has_feature. The test is nested because a preprocessor
// without that macro could not parse the call in the same condition.
#define VORLASH_COUNTER_HOOKED 1
#endif
#endif

#if defined(VORLASH_COUNTER_HOOKED)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's runtime has the hook but GCC ships no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif
#endif

namespace {
// A plain thread_local of the executable: reading it never allocates, even inside malloc.
thread_local long t_allocations = 0;
}  // namespace

// The total only grows, so callers compare two readings taken on the same thread.
long test_support::allocation_count() { return t_allocations; }

#if defined(VORLASH_COUNTER_HOOKED)

namespace {
// Runs on the allocating thread, so the increment lands in that thread's count. It must not
// allocate itself.
void count_allocation(const volatile void*, std::size_t) { ++t_allocations; }
// The hooks are installed as a pair, and releases are not counted.
void ignore_free(const volatile void*) {}
// Allocations before static initialisation are not counted; no test measures that early.
[[maybe_unused]] const int g_hooks_installed = __sanitizer_install_malloc_and_free_hooks(count_allocation, ignore_free);
}  // namespace

#else

extern "C" {
// Calling these instead of the public names is what keeps the replacements below from calling
// themselves without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
// n & (n - 1) clears the lowest set bit: 16 & 15 is 0, but 24 & 23 leaves 16. Zero would pass that
// test, so it is ruled out first.
bool power_of_two(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

// The one place where aligned requests are counted, shared by the C functions and aligned new, so
// each request counts once.
void* counted_memalign(std::size_t alignment, std::size_t size) {
  ++t_allocations;
  return __libc_memalign(alignment, size);
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) noexcept {
  // Counted before the outcome is known, so a failed request counts as well.
  ++t_allocations;
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  ++t_allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  // A null p makes this a plain allocation, whatever the size. A resize counts even if the block
  // stays where it is.
  if (p == nullptr || size != 0) ++t_allocations;  // realloc(p, 0) only frees
  return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t size) noexcept { return counted_memalign(alignment, size); }
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  if (!power_of_two(alignment)) {
    errno = EINVAL;
    return nullptr;
  }
  return counted_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  // Errors come back as the result, not through errno, and out is written only on success. With
  // 8-byte pointers an alignment of 4 is refused although it is a power of two.
  if (!power_of_two(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  void* p = counted_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
}

namespace {
// Counts through the malloc above, so there is no increment here. A size of 0 becomes 1 because
// new must not return null. On failure the new handler may release memory before the next try;
// with no handler installed the loop ends in bad_alloc. Every retry counts again.
void* new_block(std::size_t size) {
  while (true) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// The same loop for aligned requests, but it goes straight to counted_memalign and not through
// malloc.
void* new_aligned_block(std::size_t size, std::align_val_t alignment) {
  while (true) {
    if (void* p = counted_memalign(static_cast<std::size_t>(alignment), size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// The nothrow forms are noexcept, so an exception leaving them would end the program. This turns
// bad_alloc, and whatever a new handler throws, into null.
template <class Allocate>
void* or_null(Allocate allocate) noexcept {
  try {
    return allocate();
  } catch (...) {
    return nullptr;
  }
}
}  // namespace

// All the forms are replaced together, so plain, array, nothrow and aligned requests share the two
// loops above.
void* operator new(std::size_t size) { return new_block(size); }
void* operator new[](std::size_t size) { return new_block(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return or_null([&] { return new_block(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return or_null([&] { return new_block(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return new_aligned_block(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return new_aligned_block(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return or_null([&] { return new_aligned_block(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return or_null([&] { return new_aligned_block(size, alignment); });
}

// Blocks from malloc and from memalign are both released by free in glibc, so the size and
// alignment arguments can be ignored in every form below.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

#endif
