#include "stats/database_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "stats/memory_stream.h"
#include "tests/stats/database_bytes.h"

namespace tallix {
namespace {

using test::ContentsOf;
using test::DatabaseBytes;
using test::StoreContents;

// Hands out at most `m_nChunk` bytes per read, as a file may near its end.
class CChunkedSource : public IByteSource {
 public:
  CChunkedSource(const std::vector<uint8_t>& bytes, size_t size, size_t chunk)
      : m_inner(bytes.data(), size), m_nChunk(chunk) {}
  bool Read(void* pBuffer, size_t size, size_t& nRead) override {
    return m_inner.Read(pBuffer, std::min(size, m_nChunk), nRead);
  }

 private:
  CMemorySource m_inner;
  size_t m_nChunk;
};

// Reports a failed read once `m_nAllowed` reads have succeeded.
class CFailingSource : public IByteSource {
 public:
  CFailingSource(const std::vector<uint8_t>& bytes, size_t chunk, int allowed)
      : m_inner(bytes, bytes.size(), chunk), m_nAllowed(allowed) {}
  bool Read(void* pBuffer, size_t size, size_t& nRead) override {
    if (m_nAllowed-- <= 0) {
      nRead = 0;
      return false;
    }
    return m_inner.Read(pBuffer, size, nRead);
  }

 private:
  CChunkedSource m_inner;
  int m_nAllowed;
};

// Fails the write with the given number, counted from 0, and every later one.
class CFailingSink : public IByteSink {
 public:
  explicit CFailingSink(int failAt) : m_nFailAt(failAt) {}
  bool Write(const void* pBytes, size_t size) override {
    if (m_nCalls++ >= m_nFailAt) return false;
    return m_sink.Write(pBytes, size);
  }
  int m_nCalls = 0;

 private:
  int m_nFailAt;
  CMemorySink m_sink;
};

bool Load(CPlayDatabase& db, const std::vector<uint8_t>& bytes) {
  CMemorySource source(bytes);
  return ReadDatabase(source, db);
}

std::vector<uint8_t> Save(const CPlayDatabase& db, size_t bufferSize = CByteWriter::kDefaultBufferSize) {
  CMemorySink sink;
  EXPECT_TRUE(WriteDatabase(db, sink, bufferSize));
  return sink.m_bytes;
}

StoreContents::Entries Entries(std::initializer_list<std::pair<std::u16string, int32_t>> entries) {
  return StoreContents::Entries(entries);
}

TEST(DatabaseWriter, AnEmptyStoreIsSixtyEightBytes) {
  CPlayDatabase db;
  db.ClearAll();
  std::vector<uint8_t> expected = {1, 7, 0, 0, 0};
  for (uint8_t index = 0; index < 7; ++index) {
    expected.push_back(index);
    expected.insert(expected.end(), 8, 0);
  }
  EXPECT_EQ(Save(db), expected);
}

TEST(DatabaseWriter, AValueInTheListAndTheMapOfTitleIsNinetySixBytes) {
  CPlayDatabase db;
  CategoryValues values;
  values[0] = {CSharedString(u"Abc")};
  db.RecordValues(values);
  DatabaseBytes expected;
  expected.Header(7).Section(0, 1, 1).Record(u"Abc", 1).Record(u"Abc", 1);
  for (uint8_t index = 1; index < 7; ++index) expected.Section(index, 0, 0);
  ASSERT_EQ(expected.Size(), 96u);
  EXPECT_EQ(Save(db), expected.Bytes());
}

TEST(DatabaseWriter, ATextOverTwoHundredFiftySixUnitsIsSavedAsItsFirst256) {
  CPlayDatabase db;
  std::u16string longText(257, u'x');
  longText[255] = u'y';
  db.m_maps[3].SetEntry(CSharedString(longText), 4);
  const std::vector<uint8_t> bytes = Save(db);
  EXPECT_EQ(bytes.size(), 68u + 8 + 512);
  CPlayDatabase loaded;
  EXPECT_TRUE(Load(loaded, bytes));
  EXPECT_EQ(ContentsOf(loaded).maps[3], Entries({{longText.substr(0, 256), 4}}));
}

TEST(DatabaseWriter, TheBufferSizeDoesNotChangeTheBytes) {
  CPlayDatabase db;
  for (int i = 0; i < 300; ++i) {
    CategoryValues values;
    values[static_cast<size_t>(i % 7)] = {CSharedString(std::u16string(static_cast<size_t>(i % 40), u'a' + i % 26))};
    db.RecordValues(values);
  }
  const std::vector<uint8_t> reference = Save(db);
  for (size_t bufferSize : {size_t{520}, size_t{777}, size_t{4096}}) EXPECT_EQ(Save(db, bufferSize), reference);
}

TEST(DatabaseWriter, AFailedWriteAtAnyPointReportsFailure) {
  CPlayDatabase db;
  for (int i = 0; i < 200; ++i) {
    CategoryValues values;
    values[static_cast<size_t>(i % 7)] = {CSharedString(u"value number " + std::u16string(1, u'A' + i % 50))};
    db.RecordValues(values);
  }
  CFailingSink counting(INT32_MAX);
  ASSERT_TRUE(WriteDatabase(db, counting, 520));
  ASSERT_GT(counting.m_nCalls, 5);
  for (int failAt = 0; failAt < counting.m_nCalls; ++failAt) {
    CFailingSink sink(failAt);
    EXPECT_FALSE(WriteDatabase(db, sink, 520)) << failAt;
  }
}

TEST(DatabaseReader, ReadsBackWhatWasWritten) {
  CPlayDatabase db;
  const char16_t* texts[] = {u"One", u"two", u"THREE", u"\u00e9t\u00e9", u"\u00c9t\u00e9"};
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i <= round; ++i) {
      CategoryValues values;
      for (auto& list : values) list = {CSharedString(texts[i]), CSharedString(texts[4 - i])};
      db.RecordValues(values);
    }
  }
  CPlayDatabase loaded;
  EXPECT_TRUE(Load(loaded, Save(db)));
  EXPECT_FALSE(loaded.m_bDirty);
  EXPECT_EQ(ContentsOf(loaded), ContentsOf(db));
}

TEST(DatabaseReader, ASectionCountOfZeroLoadsNothingAndSucceeds) {
  CPlayDatabase db;
  db.m_bDirty = true;
  EXPECT_TRUE(Load(db, DatabaseBytes().Header(0).Bytes()));
  EXPECT_FALSE(db.m_bDirty);
  EXPECT_EQ(ContentsOf(db), ContentsOf(CPlayDatabase()));
}

TEST(DatabaseReader, FewerSectionsFillOnlyTheFirstCategories) {
  CPlayDatabase db;
  EXPECT_TRUE(Load(db, DatabaseBytes().Header(2).Section(0, 0, 1).Record(u"a", 1).Section(1, 0, 1).Record(u"b", 2).Bytes()));
  const StoreContents contents = ContentsOf(db);
  EXPECT_EQ(contents.maps[0], Entries({{u"a", 1}}));
  EXPECT_EQ(contents.maps[1], Entries({{u"b", 2}}));
  for (int i = 2; i < 7; ++i) EXPECT_TRUE(contents.maps[i].empty());
}

TEST(DatabaseReader, TheKthSectionFillsCategoryKWhateverItsIndexByte) {
  CPlayDatabase db;
  EXPECT_TRUE(Load(db, DatabaseBytes().Header(1).Section(5, 1, 0).Record(u"Pop", 3).Bytes()));
  EXPECT_EQ(ContentsOf(db).lists[0], Entries({{u"Pop", 3}}));
  EXPECT_EQ(db.m_lists[5].GetCount(), 0);
}

TEST(DatabaseReader, RankedRecordsAreRankedAgainAndCutToTen) {
  CPlayDatabase db;
  EXPECT_TRUE(Load(db, DatabaseBytes().Header(1).Section(0, 2, 0).Record(u"one", 1).Record(u"five", 5).Bytes()));
  EXPECT_EQ(ContentsOf(db).lists[0], Entries({{u"five", 5}, {u"one", 1}}));

  DatabaseBytes twelve;
  twelve.Header(1).Section(0, 12, 0);
  for (int i = 0; i < 12; ++i) twelve.Record(std::u16string(1, static_cast<char16_t>(u'a' + i)), 20 - i);
  CPlayDatabase cut;
  EXPECT_TRUE(Load(cut, twelve.Bytes()));
  ASSERT_EQ(cut.m_lists[0].GetCount(), 10);
  EXPECT_EQ(cut.m_lists[0].GetAt(9).strValue.View(), u"j");
}

TEST(DatabaseReader, MapRecordsDifferingInCaseLeaveTheLaterOne) {
  CPlayDatabase db;
  EXPECT_TRUE(Load(db, DatabaseBytes().Header(1).Section(0, 0, 2).Record(u"abba", 3).Record(u"ABBA", 9).Bytes()));
  EXPECT_EQ(ContentsOf(db).maps[0], Entries({{u"ABBA", 9}}));
}

TEST(DatabaseReader, ALengthOfZeroGivesAnEmptyText) {
  CPlayDatabase db;
  EXPECT_TRUE(Load(db, DatabaseBytes().Header(1).Section(0, 0, 1).Record(u"", 6).Bytes()));
  EXPECT_EQ(ContentsOf(db).maps[0], Entries({{u"", 6}}));
}

TEST(DatabaseReader, ATextEndsAtItsFirstNulButAllItsUnitsAreConsumed) {
  CPlayDatabase db;
  const std::u16string withNul(u"ab\0cd", 5);
  EXPECT_TRUE(Load(db, DatabaseBytes().Header(1).Section(0, 0, 2).Record(withNul, 2).Record(u"next", 7).Bytes()));
  EXPECT_EQ(ContentsOf(db).maps[0], Entries({{u"ab", 2}, {u"next", 7}}));
}

// Each damaged file keeps what came before the damage, fails, and leaves the
// store marked unchanged.
TEST(DatabaseReader, DamageStopsTheLoadAndKeepsWhatCameBefore) {
  struct Case {
    const char* pszName;
    DatabaseBytes bytes;
    StoreContents::Entries expectedMap0;
    StoreContents::Entries expectedMap1;
  };
  const Case cases[] = {
      {"length 257", DatabaseBytes().Header(1).Section(0, 0, 3).Record(u"kept", 1).RecordWithLength(257, std::u16string(257, u'z'), 2).Record(u"lost", 3), {{u"kept", 1}}, {}},
      {"length far above", DatabaseBytes().Header(1).Section(0, 0, 2).Record(u"kept", 1).RecordWithLength(0xFFFFFFFF, u"", 2), {{u"kept", 1}}, {}},
      {"index 7", DatabaseBytes().Header(2).Section(0, 0, 1).Record(u"kept", 1).Section(7, 0, 1).Record(u"lost", 2), {{u"kept", 1}}, {}},
      {"section count 8", DatabaseBytes().Header(8).Section(0, 0, 1).Record(u"lost", 1), {}, {}},
      {"more records announced", DatabaseBytes().Header(2).Section(0, 0, 1).Record(u"kept", 1).Section(1, 0, 5).Record(u"also", 2), {{u"kept", 1}}, {{u"also", 2}}},
      {"text cut short", DatabaseBytes().Header(1).Section(0, 0, 2).Record(u"kept", 1).RecordWithLength(4, u"ab", 2), {{u"kept", 1}}, {}},
  };
  for (const Case& c : cases) {
    CPlayDatabase db;
    db.m_bDirty = true;
    EXPECT_FALSE(Load(db, c.bytes.Bytes())) << c.pszName;
    EXPECT_FALSE(db.m_bDirty) << c.pszName;
    const StoreContents contents = ContentsOf(db);
    EXPECT_EQ(contents.maps[0], c.expectedMap0) << c.pszName;
    EXPECT_EQ(contents.maps[1], c.expectedMap1) << c.pszName;
  }
}

TEST(DatabaseReader, AnotherVersionLoadsNothingButCountsAsUnchanged) {
  CPlayDatabase db;
  db.m_bDirty = true;
  EXPECT_FALSE(Load(db, DatabaseBytes().Header(1, 2).Section(0, 0, 1).Record(u"x", 1).Bytes()));
  EXPECT_FALSE(db.m_bDirty);
  EXPECT_EQ(db.m_maps[0].GetCount(), 0);
}

TEST(DatabaseReader, AnEmptyFileLeavesTheMarkAsItWas) {
  CPlayDatabase db;
  db.m_bDirty = true;
  EXPECT_FALSE(Load(db, {}));
  EXPECT_TRUE(db.m_bDirty);
}

TEST(DatabaseReader, LoadingAddsToWhatTheStoreHolds) {
  CPlayDatabase db;
  db.m_maps[2].SetEntry(CSharedString(u"before"), 1);
  EXPECT_TRUE(Load(db, DatabaseBytes().Header(3).Section(0, 0, 0).Section(1, 0, 0).Section(2, 0, 1).Record(u"after", 2).Bytes()));
  EXPECT_EQ(ContentsOf(db).maps[2], Entries({{u"after", 2}, {u"before", 1}}));
}

// A file loaded, changed by a play and saved keeps its records where they
// were, with their new counts, and the new values after them in the order
// first counted.
TEST(DatabaseOrder, LoadPlaySaveKeepsTheOldRecordsInTheirOrderWithTheNewOnesAfter) {
  DatabaseBytes file;
  file.Header(2).Section(0, 2, 3).Record(u"Kappa", 5).Record(u"Alpha", 3);
  file.Record(u"Kappa", 5).Record(u"Zeta", 1).Record(u"Alpha", 3);
  file.Section(1, 0, 2).Record(u"b", 2).Record(u"a", 1);
  CPlayDatabase db;
  ASSERT_TRUE(Load(db, file.Bytes()));
  CategoryValues values;
  values[0] = {CSharedString(u"Zeta"), CSharedString(u"New one")};
  values[1] = {CSharedString(u"c"), CSharedString(u"A")};
  db.RecordValues(values);

  DatabaseBytes expected;
  expected.Header(7).Section(0, 4, 4).Record(u"Kappa", 5).Record(u"Alpha", 3).Record(u"Zeta", 2).Record(u"New one", 1);
  expected.Record(u"Kappa", 5).Record(u"Zeta", 2).Record(u"Alpha", 3).Record(u"New one", 1);
  expected.Section(1, 2, 3).Record(u"a", 2).Record(u"c", 1).Record(u"b", 2).Record(u"a", 2).Record(u"c", 1);
  for (uint8_t index = 2; index < 7; ++index) expected.Section(index, 0, 0);
  EXPECT_EQ(Save(db), expected.Bytes());
}

// The same store saves the same bytes, and so does the store loaded from
// them, however its maps grew on the way.
TEST(DatabaseOrder, OneStoreAlwaysSavesTheSameBytes) {
  CPlayDatabase db;
  for (int i = 0; i < 3000; ++i) {
    CategoryValues values;
    for (size_t c = 0; c < values.size(); ++c) {
      std::u16string text = u"value ";
      for (int n = (i * 7919 + static_cast<int>(c)) % (1000 + 300 * static_cast<int>(c)); n > 0; n /= 10) {
        text += static_cast<char16_t>(u'0' + n % 10);
      }
      values[c] = {CSharedString(text)};
    }
    db.RecordValues(values);
  }
  const std::vector<uint8_t> first = Save(db);
  EXPECT_EQ(Save(db), first);
  CPlayDatabase loaded;
  ASSERT_TRUE(Load(loaded, first));
  EXPECT_EQ(Save(loaded), first);
}

// A file of several sections, each record's end offset noted, so that every
// cut can be checked against the records wholly before it.
struct RecordAt {
  size_t nEnd;
  int nCategory;
  bool bRanked;
  std::u16string text;
  int32_t nCount;
};

TEST(DatabaseReader, ACutAtEveryOffsetLoadsExactlyTheRecordsBeforeIt) {
  DatabaseBytes file;
  std::vector<RecordAt> records;
  file.Header(3);
  const std::vector<std::vector<std::pair<std::u16string, int32_t>>> ranked = {
      {{u"Top", 9}, {u"Next", 4}}, {}, {{u"Solo", 2}}};
  const std::vector<std::vector<std::pair<std::u16string, int32_t>>> mapped = {
      {{u"Top", 9}, {u"Next", 4}, {u"", 1}}, {{u"a\0b", 3}}, {{u"Solo", 2}, {u"SOLO", 5}}};
  for (int k = 0; k < 3; ++k) {
    file.Section(static_cast<uint8_t>(k), static_cast<uint32_t>(ranked[k].size()), static_cast<uint32_t>(mapped[k].size()));
    for (const auto& [text, count] : ranked[k]) records.push_back({file.Record(text, count).Size(), k, true, text, count});
    for (const auto& [text, count] : mapped[k]) records.push_back({file.Record(text, count).Size(), k, false, text, count});
  }
  const std::vector<uint8_t>& bytes = file.Bytes();
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{1} << 16}) {
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      CPlayDatabase expected;
      for (const RecordAt& record : records) {
        if (record.nEnd > cut) break;
        CSharedString text(record.text.substr(0, record.text.find(u'\0')));
        if (record.bRanked) {
          expected.m_lists[record.nCategory].Update(CountedValue(text, record.nCount));
        } else {
          expected.m_maps[record.nCategory].SetEntry(text, record.nCount);
        }
      }
      CPlayDatabase db;
      db.m_bDirty = true;
      CChunkedSource source(bytes, cut, chunk);
      EXPECT_EQ(ReadDatabase(source, db), cut == bytes.size()) << cut;
      EXPECT_EQ(db.m_bDirty, cut == 0) << cut;
      ASSERT_EQ(ContentsOf(db), ContentsOf(expected)) << "cut at " << cut << ", chunk " << chunk;
    }
  }
}

// The report names where the first element that a load could not use
// starts: the section count, a section header or a record, wherever the cut.
TEST(DatabaseReadReport, ADamagedFileReportsWhereItsFirstUnreadableElementStarts) {
  DatabaseBytes file;
  std::vector<size_t> elementStarts = {1};  // the section count
  file.Header(2);
  for (uint8_t k = 0; k < 2; ++k) {
    elementStarts.push_back(file.Size());
    file.Section(k, 1, 2);
    for (const char16_t* text : {u"ranked", u"one", u"two"}) {
      elementStarts.push_back(file.Size());
      file.Record(text, 3);
    }
  }
  const std::vector<uint8_t>& bytes = file.Bytes();
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    const size_t expected = *(std::upper_bound(elementStarts.begin(), elementStarts.end(), cut) - 1);
    CPlayDatabase db;
    CChunkedSource source(bytes, cut, 7);
    DatabaseReadReport report;
    EXPECT_FALSE(ReadDatabase(source, db, &report));
    EXPECT_TRUE(report.bVersionRead);
    EXPECT_EQ(report.nVersion, 1);
    EXPECT_FALSE(report.bComplete);
    EXPECT_EQ(report.nDamageOffset, expected) << "cut at " << cut;
  }
}

TEST(DatabaseReadReport, TellsTheVersionAndWhetherTheFileWasComplete) {
  struct Case {
    const char* pszName;
    std::vector<uint8_t> bytes;
    bool bVersionRead;
    uint8_t nVersion;
    bool bComplete;
    uint64_t nDamageOffset;
  };
  const Case cases[] = {
      {"complete", DatabaseBytes().Header(1).Section(0, 0, 1).Record(u"x", 1).Bytes(), true, 1, true, 0},
      {"another version", DatabaseBytes().Header(1, 2).Section(0, 0, 1).Record(u"x", 1).Bytes(), true, 2, false, 0},
      {"empty", {}, false, 0, false, 0},
      {"length 257", DatabaseBytes().Header(1).Section(0, 0, 2).Record(u"kept", 1).RecordWithLength(257, std::u16string(257, u'z'), 2).Bytes(), true, 1, false, 30},
      {"index 7", DatabaseBytes().Header(2).Section(0, 0, 0).Section(7, 0, 0).Bytes(), true, 1, false, 14},
      {"section count 8", DatabaseBytes().Header(8).Bytes(), true, 1, false, 1},
  };
  for (const Case& c : cases) {
    CPlayDatabase db;
    CMemorySource source(c.bytes);
    DatabaseReadReport report;
    EXPECT_EQ(ReadDatabase(source, db, &report), c.bComplete) << c.pszName;
    EXPECT_EQ(report.bVersionRead, c.bVersionRead) << c.pszName;
    EXPECT_EQ(report.nVersion, c.nVersion) << c.pszName;
    EXPECT_EQ(report.bComplete, c.bComplete) << c.pszName;
    EXPECT_EQ(report.nDamageOffset, c.nDamageOffset) << c.pszName;
  }
}

TEST(DatabaseReader, AFailedReadStopsTheLoadAndKeepsWhatCameBefore) {
  DatabaseBytes file;
  file.Header(1).Section(0, 0, 3).Record(u"first", 1).Record(u"second", 2).Record(u"third", 3);
  // Chunks of 25 bytes: the header, the section and "first" arrive in two reads.
  CFailingSource source(file.Bytes(), 25, 2);
  CPlayDatabase db;
  EXPECT_FALSE(ReadDatabase(source, db));
  EXPECT_EQ(ContentsOf(db).maps[0], Entries({{u"first", 1}}));
}

// Runs out of memory after a first read of 40 bytes, which hold the headers
// and the first record.
class CExhaustedSource : public IByteSource {
 public:
  explicit CExhaustedSource(const std::vector<uint8_t>& bytes) : m_inner(bytes, bytes.size(), 40) {}
  bool Read(void* pBuffer, size_t size, size_t& nRead) override {
    if (m_bServed) throw std::bad_alloc();
    m_bServed = true;
    return m_inner.Read(pBuffer, size, nRead);
  }

 private:
  CChunkedSource m_inner;
  bool m_bServed = false;
};

TEST(DatabaseReader, RunningOutOfMemoryStopsTheLoadWithoutThrowing) {
  DatabaseBytes file;
  file.Header(1).Section(0, 0, 2).Record(u"first", 1).Record(u"second", 2);
  CExhaustedSource source(file.Bytes());
  CPlayDatabase db;
  db.m_bDirty = true;
  EXPECT_FALSE(ReadDatabase(source, db));
  EXPECT_FALSE(db.m_bDirty);
  EXPECT_EQ(ContentsOf(db).maps[0], Entries({{u"first", 1}}));
}

}  // namespace
}  // namespace tallix
