#pragma once
// Replaces the global operator new and delete with ones that count the calls, so that a
// benchmark can report the heap allocations of what it times. Include it in exactly one
// source file of a benchmark program (each bench/*.cpp is its own program).
#include <cstdlib>
#include <new>

namespace rg::bench {
/// operator new calls of this program so far (the engine runs on one thread).
inline long long allocationCount = 0;
}  // namespace rg::bench

// Kept out of line: inlined into callers, GCC would pair the builtin new with free() and
// warn about a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++rg::bench::allocationCount;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
  ++rg::bench::allocationCount;
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
