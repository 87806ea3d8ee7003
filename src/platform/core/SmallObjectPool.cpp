/*
 * Serves small requests from per-size free lists, then from the uncut part of a chunk, and passes
 * other sizes to the global heap. Allocate and Free derive the route and size class from the size
 * alone, as blocks carry no header. A wrong size in Free would put a block on the wrong list.
 */
#include "platform/core/SmallObjectPool.h"

#include <cassert>
#include <new>
#include <thread>

namespace rg {

SmallObjectPool::~SmallObjectPool() {
  for (void* chunk : chunks_) ::operator delete(chunk);
}

void* SmallObjectPool::Allocate(std::size_t size) {
  if (size == 0 || size > kMaxBlock) return ::operator new(size);
  AssertOwnerThread();
  // Sizes 1 to 16 give index 0, 17 gives 1 and 512 gives 31, the last class.
  const std::size_t index = (size - 1) / kGranule;
  SizeClass& cls = classes_[index];
  if (FreeBlock* block = cls.freeList) {
    cls.freeList = block->next;
    return block;
  }
  return CutBlock(cls, (index + 1) * kGranule);
}

void SmallObjectPool::Free(void* block, std::size_t size) {
  if (!block) return;
  if (size == 0 || size > kMaxBlock) {
    ::operator delete(block);
    return;
  }
  AssertOwnerThread();
  SizeClass& cls = classes_[(size - 1) / kGranule];
  // The link is stored in the freed block itself, overwriting its first bytes.
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = cls.freeList;
  cls.freeList = freed;
}

SmallObjectPool& SmallObjectPool::Shared() {
  static auto* pool = new SmallObjectPool;
  return *pool;
}

void* SmallObjectPool::CutBlock(SizeClass& cls, std::size_t blockSize) {
  if (static_cast<std::size_t>(cls.end - cls.bump) < blockSize) {
    // The rest of the old chunk (less than one block) is left unused.
    chunks_.reserve(chunks_.size() + 1);
    // Room in chunks_ was reserved first, so push_back cannot throw and leak this chunk.
    auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes));
    chunks_.push_back(chunk);
    cls.bump = chunk;
    cls.end = chunk + kChunkBytes;
  }
  void* block = cls.bump;
  cls.bump += blockSize;
  return block;
}

void SmallObjectPool::AssertOwnerThread() {
#ifndef NDEBUG
  static const std::thread::id owner = std::this_thread::get_id();
  assert(std::this_thread::get_id() == owner && "SmallObjectPool used from a second thread");
#endif
}

}  // namespace rg
