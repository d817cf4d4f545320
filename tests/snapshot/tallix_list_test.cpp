#include "snapshot/tallix_list.h"

#include <gtest/gtest.h>

extern "C" size_t TallixListSizeSeenFromC(void);

namespace tallix {
namespace {

TEST(PublicHeader, CompilesToTheSameBlockSizeInC) { EXPECT_EQ(TallixListSizeSeenFromC(), 6452u); }

}  // namespace
}  // namespace tallix
