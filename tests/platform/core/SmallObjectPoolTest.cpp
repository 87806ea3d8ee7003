/*
 * Checks where SmallObjectPool places blocks and when it hands them out again. Sizes are rounded
 * up to classes, a freed block returns to its class, and requests of zero bytes or above kMaxBlock
 * must work as well. Free takes the size along with the pointer, so each test passes one of the
 * block's own class.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/SmallObjectPool.h"

namespace rg {
namespace {

std::uintptr_t Address(void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(SmallObjectPoolTest, BlocksMadeInARowAreNeighboursAndAligned) {
  SmallObjectPool pool;
  void* a = pool.Allocate(40);
  void* b = pool.Allocate(40);
  void* c = pool.Allocate(48);  // same size class as 40
  // 40 bytes round up to the 48-byte class, hence a step of 48 and not 40.
  EXPECT_EQ(Address(b) - Address(a), 48u);
  EXPECT_EQ(Address(c) - Address(b), 48u);
  for (void* p : {a, b, c}) EXPECT_EQ(Address(p) % SmallObjectPool::kGranule, 0u);
  pool.Free(a, 40);
  pool.Free(b, 40);
  pool.Free(c, 48);
}

TEST(SmallObjectPoolTest, FreedBlockIsReusedByItsOwnSizeClassOnly) {
  SmallObjectPool pool;
  void* small = pool.Allocate(24);
  pool.Free(small, 24);
  void* other = pool.Allocate(200);
  EXPECT_NE(other, small);
  EXPECT_EQ(pool.Allocate(17), small);  // 17 and 24 round to the same 32-byte class
  pool.Free(small, 17);
  pool.Free(other, 200);
}

TEST(SmallObjectPoolTest, ManyLiveBlocksAcrossChunksNeverOverlap) {
  SmallObjectPool pool;
  constexpr std::size_t kSize = SmallObjectPool::kMaxBlock;
  // This many blocks need more bytes than three chunks hold, so the pool has to grow while earlier
  // blocks are live.
  const std::size_t count = 3 * SmallObjectPool::kChunkBytes / kSize + 1;
  std::vector<unsigned char*> blocks;
  for (std::size_t i = 0; i < count; ++i) {
    auto* p = static_cast<unsigned char*>(pool.Allocate(kSize));
    std::memset(p, static_cast<int>(i & 0xff), kSize);
    blocks.push_back(p);
  }
  // An overlap would overwrite a neighbour's first or last byte. The fill value repeats after 256
  // blocks, so the set of addresses below also catches a block handed out twice.
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(blocks[i][0], i & 0xff);
    EXPECT_EQ(blocks[i][kSize - 1], i & 0xff);
  }
  EXPECT_EQ(std::set<unsigned char*>(blocks.begin(), blocks.end()).size(), count);
  for (auto* p : blocks) pool.Free(p, kSize);
}

TEST(SmallObjectPoolTest, LargeAndEmptyRequestsGoToTheGlobalHeap) {
  SmallObjectPool pool;
  for (std::size_t size : {std::size_t{0}, SmallObjectPool::kMaxBlock + 1, std::size_t{100'000}}) {
    void* p = pool.Allocate(size);
    ASSERT_NE(p, nullptr);
    if (size > 0) std::memset(p, 1, size);
    pool.Free(p, size);
  }
  pool.Free(nullptr, 40);
}

}  // namespace
}  // namespace rg
