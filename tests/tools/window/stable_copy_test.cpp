#include "tools/block/stable_copy.h"

#include <gtest/gtest.h>

#include <array>

namespace tallix {
namespace {

using Block = std::array<int, 4>;

TEST(StableCopy, TakesACopyOnlyOnceTwoCopiesInARowAgree) {
  // The writer changes the block between the first reads, then leaves it.
  int reads = 0;
  const auto copy = StableCopy([&] {
    ++reads;
    return Block{reads < 3 ? reads : 3, 0, 0, 0};
  });
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ((*copy)[0], 3);
  EXPECT_EQ(reads, 4);

  // A block that never holds still gives nothing, after a bounded number of reads.
  reads = 0;
  EXPECT_FALSE(StableCopy([&] { return Block{++reads, 0, 0, 0}; }, 5).has_value());
  EXPECT_EQ(reads, 5);
}

}  // namespace
}  // namespace tallix
