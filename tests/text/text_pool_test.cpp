#include "text/text_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "text/shared_string.h"

namespace tallix {
namespace {

struct Block {
  unsigned char* p;
  size_t size;
  unsigned char fill;
};

// Every block keeps its own bytes: no two live blocks overlap.
void ExpectIntact(const std::vector<Block>& blocks) {
  for (const Block& block : blocks) {
    ASSERT_TRUE(std::all_of(block.p, block.p + block.size, [&](unsigned char c) { return c == block.fill; }));
  }
}

// Sizes of every class, the largest pooled one, and ones the heap serves.
std::vector<Block> AllocateMixed(std::mt19937& random, int count) {
  std::vector<Block> blocks;
  for (int i = 0; i < count; ++i) {
    const size_t size = 12 + random() % 600;
    Block block{static_cast<unsigned char*>(AllocateTextBlock(size)), size, static_cast<unsigned char>(random())};
    std::memset(block.p, block.fill, size);
    blocks.push_back(block);
  }
  return blocks;
}

TEST(TextPool, LiveBlocksNeverOverlapAndEmptyChunksGoBack) {
  const size_t chunksBefore = GetTextPoolChunkCount();
  std::mt19937 random(7);
  std::vector<Block> blocks = AllocateMixed(random, 20000);
  ExpectIntact(blocks);
  // Free half in random order, refill, and check again: freed blocks are reused.
  std::shuffle(blocks.begin(), blocks.end(), random);
  for (size_t i = 0; i < blocks.size() / 2; ++i) FreeTextBlock(blocks[i].p, blocks[i].size);
  blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(blocks.size() / 2));
  std::vector<Block> more = AllocateMixed(random, 10000);
  blocks.insert(blocks.end(), more.begin(), more.end());
  ExpectIntact(blocks);
  for (const Block& block : blocks) FreeTextBlock(block.p, block.size);
  EXPECT_EQ(GetTextPoolChunkCount(), chunksBefore);
}

TEST(TextPool, TextsMadeOnSeveralThreadsStayIntact) {
  auto work = [](unsigned seed) {
    std::mt19937 random(seed);
    for (int round = 0; round < 50; ++round) {
      std::vector<Block> blocks = AllocateMixed(random, 200);
      ExpectIntact(blocks);
      for (const Block& block : blocks) FreeTextBlock(block.p, block.size);
    }
  };
  std::thread a(work, 1), b(work, 2);
  work(3);
  a.join();
  b.join();
}

TEST(TextPool, EveryLengthOfTextRoundTrips) {
  std::vector<CSharedString> texts;
  for (size_t length = 0; length <= 300; ++length) {
    texts.emplace_back(std::u16string(length, static_cast<char16_t>(u'a' + length % 26)));
  }
  for (size_t length = 0; length <= 300; ++length) {
    EXPECT_EQ(texts[length].View(), std::u16string(length, static_cast<char16_t>(u'a' + length % 26)));
  }
}

// An arena cuts its blocks one after another; its blocks outlive it, stay
// intact whatever is freed around them, and their chunks go back once the
// last block of each is freed, in any order.
TEST(TextArena, BlocksFollowOneAnotherOutliveTheArenaAndTheirChunksGoBack) {
  const size_t chunksBefore = GetTextPoolChunkCount();
  std::mt19937 random(11);
  std::vector<Block> blocks;
  {
    CTextArena arena;
    for (int i = 0; i < 20000; ++i) {
      const size_t size = 10 + random() % 519;
      Block block{static_cast<unsigned char*>(arena.Allocate(size)), size, static_cast<unsigned char>(random())};
      std::memset(block.p, block.fill, size);
      if (!blocks.empty() && block.p > blocks.back().p) {
        ASSERT_GE(block.p, blocks.back().p + blocks.back().size);
      }
      blocks.push_back(block);
    }
    // Freed while the arena still cuts from their chunks.
    for (int i = 0; i < 3000; ++i) FreeTextBlock(blocks[static_cast<size_t>(i)].p, blocks[static_cast<size_t>(i)].size);
    blocks.erase(blocks.begin(), blocks.begin() + 3000);
    ExpectIntact(blocks);
  }
  ExpectIntact(blocks);
  std::shuffle(blocks.begin(), blocks.end(), random);
  for (size_t i = 0; i < blocks.size() / 2; ++i) FreeTextBlock(blocks[i].p, blocks[i].size);
  blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(blocks.size() / 2));
  ExpectIntact(blocks);
  for (const Block& block : blocks) FreeTextBlock(block.p, block.size);
  EXPECT_EQ(GetTextPoolChunkCount(), chunksBefore);
}

TEST(TextArena, AnArenaWhoseBlocksAreAllFreedGivesItsChunkBackWhenItEnds) {
  const size_t chunksBefore = GetTextPoolChunkCount();
  {
    CTextArena arena;
    void* pBlock = arena.Allocate(40);
    FreeTextBlock(pBlock, 40);
    EXPECT_EQ(GetTextPoolChunkCount(), chunksBefore + 1);
    // Larger than any stored text: from the heap, like AllocateTextBlock.
    void* pLarge = arena.Allocate(4000);
    FreeTextBlock(pLarge, 4000);
  }
  EXPECT_EQ(GetTextPoolChunkCount(), chunksBefore);
}

TEST(TextArena, TextsBuiltInAnArenaAreLikeAnyOther) {
  std::vector<CSharedString> texts;
  {
    CTextArena arena;
    for (size_t length = 0; length <= 300; ++length) {
      texts.push_back(CSharedString::Build(arena, length, [&](char16_t* pUnits) {
        for (size_t i = 0; i < length; ++i) pUnits[i] = static_cast<char16_t>(u'a' + length % 26);
      }));
    }
  }
  for (size_t length = 0; length <= 300; ++length) {
    EXPECT_EQ(texts[length].View(), std::u16string(length, static_cast<char16_t>(u'a' + length % 26)));
    EXPECT_EQ(texts[length].GetData()[length], u'\0');
  }
}

}  // namespace
}  // namespace tallix
