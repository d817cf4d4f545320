#include "snapshot/shared_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "snapshot/snapshot_writer.h"
#include "snapshot/tallix_list.h"
#include "stats/play_database.h"
#include "tests/snapshot/shared_block_bytes.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using namespace tallix::testing;

// Each test uses its own mapping name, never the plug-in's, so that these
// tests share the prefix with anything else.
std::wstring TestName() {
  const auto* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string("TallixTest.") + pInfo->test_suite_name() + "." + pInfo->name();
  return std::wstring(name.begin(), name.end());
}

// What a client does: its own mapping of the same name and its own view.
struct ClientBlock {
  UniqueHandle hMapping;
  UniqueMappedView pView;
  unsigned char* Bytes() const { return static_cast<unsigned char*>(pView.get()); }
};

ClientBlock CreateClientBlock(const std::wstring& name, DWORD nSize) {
  ClientBlock block;
  block.hMapping.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, nSize, name.c_str()));
  if (block.hMapping) block.pView.reset(::MapViewOfFile(block.hMapping.get(), FILE_MAP_WRITE, 0, 0, nSize));
  return block;
}

// A whole block a client made earlier, with its own header and every byte
// after it kFill, so that a test sees which bytes the owner rewrote.
constexpr unsigned char kFill = 0xAB;

ClientBlock CreateFilledClientBlock(const std::wstring& name, uint32_t nLists, uint32_t nItems, uint32_t nChars) {
  ClientBlock block = CreateClientBlock(name, kBlockSize);
  if (block.Bytes()) {
    WriteHeader(block.Bytes(), nLists, nItems, nChars);
    std::memset(block.Bytes() + 12, kFill, kBlockSize - 12);
  }
  return block;
}

ClientBlock OpenClientBlock(const std::wstring& name) {
  ClientBlock block;
  block.hMapping.reset(::OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()));
  if (block.hMapping) block.pView.reset(::MapViewOfFile(block.hMapping.get(), FILE_MAP_READ, 0, 0, kBlockSize));
  return block;
}

TEST(SharedList, OpenCreatesTheBlockWithItsHeaderAndZeroLists) {
  const std::wstring name = TestName();
  CSharedList list(name.c_str(), false);
  list.Open();
  ASSERT_NE(list.GetView(), nullptr);
  const ClientBlock client = OpenClientBlock(name);
  ASSERT_NE(client.Bytes(), nullptr);
  EXPECT_EQ(ReadU32(client.Bytes(), 0), 7u);
  EXPECT_EQ(ReadU32(client.Bytes(), 4), 10u);
  EXPECT_EQ(ReadU32(client.Bytes(), 8), 40u);
  for (size_t k = 12; k < kBlockSize; ++k) ASSERT_EQ(client.Bytes()[k], 0) << k;
}

TEST(SharedList, PublicationReachesAClientsView) {
  const std::wstring name = TestName();
  CSharedList list(name.c_str(), false);
  list.Open();
  ASSERT_NE(list.GetView(), nullptr);
  const ClientBlock client = OpenClientBlock(name);
  ASSERT_NE(client.Bytes(), nullptr);
  CPlayDatabase database;
  database.m_lists[6].Update(CountedValue(CSharedString(u"Swedish"), 12));
  PublishToView(list.GetView(), database);
  EXPECT_EQ(ReadText(client.Bytes(), 12), u"Title");
  EXPECT_EQ(ReadText(client.Bytes(), 5612), u"Swedish");
  EXPECT_EQ(ReadI32(client.Bytes(), 5692), 12);
}

TEST(SharedList, ExistingBlockGetsItsHeaderRewrittenAndKeepsItsLists) {
  const std::wstring name = TestName();
  const ClientBlock client = CreateFilledClientBlock(name, 3, 0, 0);
  ASSERT_NE(client.Bytes(), nullptr);

  CSharedList list(name.c_str(), false);
  list.Open();
  ASSERT_NE(list.GetView(), nullptr);
  EXPECT_EQ(ReadU32(client.Bytes(), 0), 7u);
  EXPECT_EQ(ReadU32(client.Bytes(), 4), 10u);
  EXPECT_EQ(ReadU32(client.Bytes(), 8), 40u);
  EXPECT_EQ(client.Bytes()[12], kFill);
  EXPECT_EQ(client.Bytes()[kBlockSize - 1], kFill);

  list.ClearLists();
  for (size_t k = 12; k < kBlockSize; ++k) ASSERT_EQ(client.Bytes()[k], 0) << k;
}

// A smaller object of that name must not be mapped, let alone written past.
class SmallerExistingBlock : public ::testing::TestWithParam<DWORD> {};

TEST_P(SmallerExistingBlock, IsNotMapped) {
  const std::wstring name = TestName();
  const DWORD nSize = GetParam();
  const ClientBlock client = CreateClientBlock(name, nSize);
  ASSERT_NE(client.Bytes(), nullptr);
  std::memset(client.Bytes(), 0x5A, nSize);

  CSharedList list(name.c_str(), false);
  list.Open();
  EXPECT_EQ(list.GetView(), nullptr);
  list.ClearLists();
  for (DWORD k = 0; k < nSize; ++k) ASSERT_EQ(client.Bytes()[k], 0x5A) << k;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallerExistingBlock, ::testing::Values(12, 1000, 4096));

TEST(SharedList, NameTakenByAnotherKindOfObjectLeavesNoBlock) {
  const std::wstring name = TestName();
  UniqueHandle hEvent(::CreateEventW(nullptr, FALSE, FALSE, name.c_str()));
  ASSERT_TRUE(hEvent);
  CSharedList list(name.c_str(), false);
  list.Open();
  EXPECT_FALSE(list.HasMapping());
  EXPECT_EQ(list.GetView(), nullptr);
  list.ClearLists();
}

TEST(SharedList, BlockOutlivesItsOwnerForAClientThatHoldsIt) {
  const std::wstring name = TestName();
  ClientBlock client;
  {
    CSharedList list(name.c_str(), false);
    list.Open();
    ASSERT_NE(list.GetView(), nullptr);
    std::memcpy(static_cast<unsigned char*>(list.GetView()) + TitleAt(6), u"Language", 18);
    client = OpenClientBlock(name);
    ASSERT_NE(client.Bytes(), nullptr);
  }
  EXPECT_EQ(ReadText(client.Bytes(), TitleAt(6)), u"Language");
  EXPECT_EQ(ReadU32(client.Bytes(), 0), 7u);
}

TEST(SharedList, ReadOnlyOwnerWritesNothing) {
  const std::wstring name = TestName();
  const ClientBlock client = CreateFilledClientBlock(name, 1, 2, 3);
  ASSERT_NE(client.Bytes(), nullptr);

  CSharedList reader(name.c_str(), true);
  reader.Open();
  ASSERT_NE(reader.GetView(), nullptr);
  reader.ClearLists();
  EXPECT_EQ(ReadU32(client.Bytes(), 0), 1u);
  EXPECT_EQ(ReadU32(client.Bytes(), 8), 3u);
  EXPECT_EQ(client.Bytes()[12], kFill);
  EXPECT_EQ(static_cast<const unsigned char*>(reader.GetView())[12], kFill);
}

TEST(SharedList, OpenTwiceKeepsOneWorkingView) {
  const std::wstring name = TestName();
  CSharedList list(name.c_str(), false);
  list.Open();
  list.Open();
  ASSERT_NE(list.GetView(), nullptr);
  EXPECT_EQ(ReadU32(static_cast<unsigned char*>(list.GetView()), 4), 10u);
}

}  // namespace
}  // namespace tallix
