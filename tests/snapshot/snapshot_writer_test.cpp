#include "snapshot/snapshot_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stats/play_database.h"
#include "tests/snapshot/shared_block_bytes.h"

namespace tallix {
namespace {

using namespace tallix::testing;

const char16_t* const kTitles[] = {u"Title", u"Album Title", u"Album Artist", u"Composer",
                                   u"Artist", u"Genre",       u"Language"};

// A heap buffer of exactly the block's size, so that AddressSanitizer reports
// any write past it.
class Block {
 public:
  Block() : m_bytes(kBlockSize, 0) { WriteHeader(Bytes(), 7, 10, 40); }
  unsigned char* Bytes() { return m_bytes.data(); }
  void* View() { return m_bytes.data(); }
  std::vector<unsigned char> Copy() const { return m_bytes; }
  std::u16string Text(size_t nOffset) const { return ReadText(m_bytes.data(), nOffset); }
  int32_t Count(size_t nOffset) const { return ReadI32(m_bytes.data(), nOffset); }
  bool ZeroAfterText(size_t nOffset) const { return IsZeroAfterText(m_bytes.data(), nOffset); }
  void FillLists(unsigned char byte) { std::fill(m_bytes.begin() + 12, m_bytes.end(), byte); }

 private:
  std::vector<unsigned char> m_bytes;
};

// Entries go in best first, so each lands at the end of its ranked list.
void Add(CPlayDatabase& database, int nList, const std::u16string& text, int32_t nCount) {
  database.m_lists[nList].Update(CountedValue{CSharedString(text), nCount});
}

std::u16string ValueName(int nList, int nEntry) {
  // Built unit by unit: g++ 12 warns falsely about operator+ on u16string.
  std::u16string name(u"v");
  name.push_back(static_cast<char16_t>(u'0' + nList));
  name.push_back(static_cast<char16_t>(u'0' + nEntry));
  return name;
}

CPlayDatabase FullStore() {
  CPlayDatabase database;
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 10; ++j) Add(database, i, ValueName(i, j), 1000 * (i + 1) - j);
  }
  return database;
}

bool BytesEqual(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, size_t nFrom, size_t nTo) {
  return std::equal(a.begin() + nFrom, a.begin() + nTo, b.begin() + nFrom);
}

struct ListOffsets {
  int nList;
  size_t nTitle, nText0, nCount0, nText9, nCount9, nEnd;
};

// The absolute offsets every client relies on, as literal numbers.
const ListOffsets kListOffsets[] = {
    {0, 12, 92, 172, 848, 928, 932},         {1, 932, 1012, 1092, 1768, 1848, 1852},
    {2, 1852, 1932, 2012, 2688, 2768, 2772}, {3, 2772, 2852, 2932, 3608, 3688, 3692},
    {4, 3692, 3772, 3852, 4528, 4608, 4612}, {5, 4612, 4692, 4772, 5448, 5528, 5532},
    {6, 5532, 5612, 5692, 6368, 6448, 6452},
};

TEST(Publication, WritesTitlesAndEntriesAtTheirAbsoluteOffsets) {
  Block block;
  PublishToView(block.View(), FullStore());
  for (const ListOffsets& o : kListOffsets) {
    SCOPED_TRACE(o.nList);
    EXPECT_EQ(block.Text(o.nTitle), kTitles[o.nList]);
    EXPECT_EQ(block.Text(o.nText0), ValueName(o.nList, 0));
    EXPECT_EQ(block.Count(o.nCount0), 1000 * (o.nList + 1));
    EXPECT_EQ(block.Text(o.nText9), ValueName(o.nList, 9));
    EXPECT_EQ(block.Count(o.nCount9), 1000 * (o.nList + 1) - 9);
    EXPECT_EQ(o.nCount9 + 4, o.nEnd);
  }
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 10; ++j) {
      EXPECT_EQ(block.Text(TextAt(i, j)), ValueName(i, j)) << i << "," << j;
      EXPECT_TRUE(block.ZeroAfterText(TextAt(i, j)));
    }
  }
}

TEST(Publication, LeavesTheHeaderAsItStands) {
  Block block;
  WriteHeader(block.Bytes(), 5, 4, 12);
  PublishToView(block.View(), FullStore());
  EXPECT_EQ(ReadU32(block.Bytes(), 0), 5u);
  EXPECT_EQ(ReadU32(block.Bytes(), 4), 4u);
  EXPECT_EQ(ReadU32(block.Bytes(), 8), 12u);
}

TEST(Publication, EmptyStorePublishesOnlyTitlesOverOldContents) {
  Block block;
  block.FillLists(0xAB);
  PublishToView(block.View(), CPlayDatabase());
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(block.Text(TitleAt(i)), kTitles[i]);
    EXPECT_TRUE(block.ZeroAfterText(TitleAt(i)));
    for (int j = 0; j < 10; ++j) {
      EXPECT_EQ(block.Text(TextAt(i, j)), u"");
      EXPECT_TRUE(block.ZeroAfterText(TextAt(i, j)));
      EXPECT_EQ(block.Count(CountAt(i, j)), 0);
    }
  }
}

TEST(Publication, PartlyFilledCategoryLeavesTheRestEmpty) {
  CPlayDatabase database;
  Add(database, 4, u"Band", 9);
  Add(database, 4, u"Singer", 6);
  Add(database, 4, u"Choir", 6);
  Block block;
  block.FillLists(0xAB);
  PublishToView(block.View(), database);
  EXPECT_EQ(block.Text(TextAt(4, 0)), u"Band");
  EXPECT_EQ(block.Count(CountAt(4, 0)), 9);
  EXPECT_EQ(block.Text(TextAt(4, 1)), u"Singer");
  EXPECT_EQ(block.Text(TextAt(4, 2)), u"Choir");
  EXPECT_EQ(block.Count(CountAt(4, 2)), 6);
  for (int j = 3; j < 10; ++j) {
    EXPECT_EQ(block.Text(TextAt(4, j)), u"");
    EXPECT_EQ(block.Count(CountAt(4, j)), 0);
  }
  EXPECT_EQ(block.Text(TextAt(3, 0)), u"");
}

TEST(Publication, LongValuesAreCutTo39UnitsAndKeepTheirCount) {
  const std::u16string k39(39, u'n');
  std::u16string k40(40, u'b');
  k40.front() = u'A';
  k40.back() = u'Z';
  CPlayDatabase database;
  Add(database, 0, k39, 3);
  Add(database, 0, k40, 2);
  Add(database, 0, std::u16string(300, u'q'), -5);
  Block block;
  PublishToView(block.View(), database);
  EXPECT_EQ(block.Text(TextAt(0, 0)), k39);
  EXPECT_EQ(block.Count(CountAt(0, 0)), 3);
  EXPECT_EQ(block.Text(TextAt(0, 1)), k40.substr(0, 39));
  EXPECT_EQ(ReadUnit(block.Bytes(), TextAt(0, 1) + 78), u'\0');
  EXPECT_EQ(block.Count(CountAt(0, 1)), 2);
  EXPECT_EQ(block.Text(TextAt(0, 2)), std::u16string(39, u'q'));
  EXPECT_EQ(block.Count(CountAt(0, 2)), -5);
}

// A header changed by a client is followed, each value up to the geometry.
struct HeaderCase {
  const char* pszName;
  uint32_t nLists, nItems, nChars;
  int nListsWritten, nItemsWritten;  // as the publication must treat them
  size_t nTextUnits;                 // units of a long value that are kept
};

class ClientChangedHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ClientChangedHeader, IsFollowedUpToTheGeometry) {
  const HeaderCase& c = GetParam();
  CPlayDatabase database;
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 10; ++j) Add(database, i, std::u16string(60, static_cast<char16_t>(u'A' + j)), 50 - j);
  }
  Block block;
  WriteHeader(block.Bytes(), c.nLists, c.nItems, c.nChars);
  block.FillLists(0xAB);
  const std::vector<unsigned char> before = block.Copy();
  PublishToView(block.View(), database);
  const std::vector<unsigned char> after = block.Copy();

  EXPECT_TRUE(BytesEqual(before, after, 0, 12)) << "header untouched";
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    if (i >= c.nListsWritten) {
      EXPECT_TRUE(BytesEqual(before, after, TitleAt(i), TitleAt(i) + 920)) << "blocks past the list count keep their bytes";
      continue;
    }
    const std::u16string title(kTitles[i]);
    EXPECT_EQ(block.Text(TitleAt(i)), title.substr(0, c.nTextUnits));
    EXPECT_TRUE(block.ZeroAfterText(TitleAt(i)));
    for (int j = 0; j < 10; ++j) {
      // With capacity 0 no entry is written; with capacity 1 the text is
      // empty but the count is still published.
      const bool bWritten = j < c.nItemsWritten && c.nChars > 0;
      EXPECT_EQ(block.Text(TextAt(i, j)),
                bWritten ? std::u16string(c.nTextUnits, static_cast<char16_t>(u'A' + j)) : u"");
      EXPECT_TRUE(block.ZeroAfterText(TextAt(i, j)));
      EXPECT_EQ(block.Count(CountAt(i, j)), bWritten ? 50 - j : 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientChangedHeader,
    ::testing::Values(HeaderCase{"AsWritten", 7, 10, 40, 7, 10, 39},
                      HeaderCase{"ThreeLists", 3, 10, 40, 3, 10, 39},
                      HeaderCase{"NoLists", 0, 10, 40, 0, 10, 39},
                      HeaderCase{"FourItems", 7, 4, 40, 7, 4, 39},
                      HeaderCase{"NoItems", 7, 0, 40, 7, 0, 39},
                      // capacity 0: blocks cleared, nothing written into them
                      HeaderCase{"NoChars", 7, 10, 0, 7, 10, 0},
                      HeaderCase{"OneChar", 7, 10, 1, 7, 10, 0},
                      HeaderCase{"FiveChars", 7, 10, 5, 7, 10, 4},
                      HeaderCase{"AboveGeometry", 8, 11, 41, 7, 10, 39},
                      HeaderCase{"Largest", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 7, 10, 39},
                      HeaderCase{"SignBit", 0x80000003u, 0x80000002u, 0x80000001u, 7, 10, 39}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.pszName); });

TEST(Publication, NullViewWritesNothing) {
  PublishToView(nullptr, FullStore());
  ClearListBlocks(nullptr);
}

TEST(ClearListBlocks, ZeroesTheBlocksTheHeaderCoversAndNotTheHeader) {
  Block block;
  WriteHeader(block.Bytes(), 2, 10, 40);
  block.FillLists(0xAB);
  const std::vector<unsigned char> before = block.Copy();
  ClearListBlocks(block.View());
  const std::vector<unsigned char> after = block.Copy();
  EXPECT_TRUE(BytesEqual(before, after, 0, 12));
  EXPECT_TRUE(std::all_of(after.begin() + 12, after.begin() + TitleAt(2), [](unsigned char b) { return b == 0; }));
  EXPECT_TRUE(BytesEqual(before, after, TitleAt(2), kBlockSize));
}

}  // namespace
}  // namespace tallix
