// tallix-top run as a client would run it, against blocks that this test
// publishes itself: none, one too small to be the block, one with a hostile
// header.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "tests/tools/testing/block_fixture.h"
#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/json_value.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

using test::BuildPath;
using test::ParseJson;
using test::ProcessResult;
using test::RunProcess;

ProcessResult RunTop(const std::wstring& args) { return RunProcess(BuildPath(TALLIX_TOP_EXE), args); }

// A mapping of the block's name that this test owns for its life.
struct TestMapping {
  explicit TestMapping(DWORD dwSize) {
    mapping.reset(
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, dwSize, TALLIX_SHARED_LIST_NAME));
    if (mapping) view.reset(::MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, dwSize));
  }
  void Write(const SharedListSnapshot& block) { std::memcpy(view.get(), &block, sizeof block); }
  UniqueHandle mapping;
  UniqueMappedView view;
};

TEST(TallixTopWithoutBlock, SaysThereIsNoBlockAndFails) {
  const ProcessResult result = RunTop(L"");
  ASSERT_TRUE(result.bStarted);
  EXPECT_EQ(result.dwExitCode, 1u);
  EXPECT_TRUE(result.strOut.empty());
  EXPECT_NE(result.strErr.find("no shared block \"TALLIXLIST\""), std::string::npos) << result.strErr;
}

TEST(TallixTopWithoutBlock, FailsTheSameWayForJson) {
  const ProcessResult result = RunTop(L"--json");
  EXPECT_EQ(result.dwExitCode, 1u);
  EXPECT_TRUE(result.strOut.empty());
}

TEST(TallixTopWithSmallObject, RefusesToMapLessThanTheBlock) {
  TestMapping small(100);
  ASSERT_TRUE(small.view);
  const ProcessResult result = RunTop(L"");
  EXPECT_EQ(result.dwExitCode, 1u);
  EXPECT_TRUE(result.strOut.empty());
  EXPECT_NE(result.strErr.find("cannot be mapped"), std::string::npos) << result.strErr;
}

SharedListSnapshot HostileBlock() {
  SharedListSnapshot block = test::ExpectedHeaderBlock();
  for (int i = 0; i < TALLIX_LIST_COUNT; ++i) {
    test::PutText(block.lists[i].szTitle, u"List");
    // Texts without their NUL, so a reader that trusts them runs into the count.
    for (int j = 0; j < TALLIX_ITEMS_PER_LIST; ++j) test::PutEntry(block, i, j, std::u16string(40, u'x'), 9);
  }
  block.header = {1000, 2, 4000};
  return block;
}

// The hostile block, published under the block's name for the test's life.
class TallixTopWithHostileHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_block.view);
    m_block.Write(HostileBlock());
  }

  TestMapping m_block{TALLIX_SHARED_LIST_SIZE};
};

TEST_F(TallixTopWithHostileHeader, ReportsItAndShowsOnlyWhatTheGeometryAllows) {
  const ProcessResult result = RunTop(L"");

  EXPECT_EQ(result.dwExitCode, 3u);
  EXPECT_NE(result.strOut.find("warning: the block's header says 1000 lists, 2 items per list and 4000 characters"),
            std::string::npos)
      << result.strOut;
  // Seven lists of two entries, each text its field's forty units.
  size_t nEntries = 0;
  for (size_t at = 0; (at = result.strOut.find(std::string(40, 'x') + " ", at)) != std::string::npos; ++at) ++nEntries;
  EXPECT_EQ(nEntries, 14u);
  EXPECT_EQ(result.strOut.find(std::string(41, 'x')), std::string::npos);
}

TEST_F(TallixTopWithHostileHeader, MarksTheJsonAsUnexpected) {
  const ProcessResult result = RunTop(L"--json");

  EXPECT_EQ(result.dwExitCode, 3u);
  EXPECT_NE(result.strErr.find("warning: the block's header"), std::string::npos);
  const std::optional<test::JsonValue> json = ParseJson(result.strOut);
  ASSERT_TRUE(json) << result.strOut;
  EXPECT_FALSE((*json)["header"]["expected"].bValue);
  EXPECT_EQ((*json)["header"]["listCount"].dValue, 1000);
  const auto& lists = (*json)["lists"].items;
  ASSERT_EQ(lists.size(), 7u);
  ASSERT_EQ(lists[6]["items"].items.size(), 2u);
  EXPECT_EQ(lists[6]["items"].items[1]["text"].strValue, std::u16string(40, u'x'));
  EXPECT_TRUE(lists[6]["items"].items[1]["cut"].bValue);
}

}  // namespace
}  // namespace tallix
