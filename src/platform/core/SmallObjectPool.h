#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace rg {

/// Storage for small, often made and freed objects (scene nodes, components). Blocks of one
/// size class are cut one after another from large chunks, so objects made in a row sit next to
/// each other in memory, and a freed block goes onto its class's free list for the next
/// request. Chunks go back only when the pool is destroyed. Not thread-safe: the engine makes
/// and frees its objects on one thread.
class SmallObjectPool {
 public:
  static constexpr std::size_t kGranule = 16;    // block sizes are multiples of this
  static constexpr std::size_t kMaxBlock = 512;  // larger requests go to the global heap
  static constexpr std::size_t kChunkBytes = 64 * 1024;

  SmallObjectPool() = default;
  ~SmallObjectPool();
  SmallObjectPool(const SmallObjectPool&) = delete;
  SmallObjectPool& operator=(const SmallObjectPool&) = delete;

  /// A block of at least `size` bytes, aligned to `kGranule`.
  void* Allocate(std::size_t size);
  /// Takes back a block from `Allocate` with the same `size`.
  void Free(void* block, std::size_t size);

  /// The pool behind `Object`'s operator new; never destroyed, so objects freed during static
  /// destruction still find it.
  static SmallObjectPool& Shared();

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct SizeClass {
    FreeBlock* freeList = nullptr;
    std::byte* bump = nullptr;  // next uncut block of the newest chunk
    std::byte* end = nullptr;
  };
  static constexpr std::size_t kClassCount = kMaxBlock / kGranule;

  void* CutBlock(SizeClass& cls, std::size_t blockSize);
  void AssertOwnerThread();

  std::array<SizeClass, kClassCount> classes_{};
  std::vector<void*> chunks_;
};

}  // namespace rg
