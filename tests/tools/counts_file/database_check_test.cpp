#include "tools/db/database_check.h"

#include <gtest/gtest.h>

#include "stats/memory_stream.h"
#include "tests/stats/database_bytes.h"

namespace tallix {
namespace {

using test::DatabaseBytes;

struct CheckCase {
  const char* pszName;
  std::vector<uint8_t> bytes;
  FileState state;
  std::vector<std::u16string> lines;  // each must be in the text
};

TEST(DatabaseCheck, TellsVersionContentsAndWhereDamageStarts) {
  const DatabaseBytes complete = DatabaseBytes()
                                     .Header(7)
                                     .Section(0, 1, 2)
                                     .Record(u"Top", 5)
                                     .Record(u"Top", 5)
                                     .Record(u"Other", 1)
                                     .Section(1, 0, 0)
                                     .Section(2, 0, 0)
                                     .Section(3, 0, 0)
                                     .Section(4, 0, 0)
                                     .Section(5, 0, 1)
                                     .Record(u"Folk", 2)
                                     .Section(6, 0, 0);
  std::vector<uint8_t> truncated = complete.Bytes();
  truncated.resize(48);  // inside the count map's second record, which starts at 42
  const CheckCase cases[] = {
      {"complete", complete.Bytes(), FileState::kComplete,
       {u"version: 1\n", u"\nTitle                1         2\n", u"\nGenre                0         1\n",
        u"\ncomplete\n"}},
      {"truncated", truncated, FileState::kDamaged,
       {u"version: 1\n", u"\nTitle                1         1\n",
        u"\nthe file is damaged from byte 42 of 48 on: a load keeps the 1 value before it and drops the rest.\n"}},
      {"another version", DatabaseBytes().Header(7, 2).Bytes(), FileState::kOtherVersion,
       {u"version: 2\n", u"of version 2, not 1: the plug-in loads nothing from it"}},
      {"empty", {}, FileState::kDamaged, {u"version: none\n", u"the file is empty"}},
  };
  for (const CheckCase& c : cases) {
    CPlayDatabase db;
    CMemorySource source(c.bytes);
    DatabaseReadReport report;
    ReadDatabase(source, db, &report);
    EXPECT_EQ(StateOf(report, c.bytes.size()), c.state) << c.pszName;
    const std::u16string text = CheckText(u"C:\\db.dat", c.bytes.size(), report, db);
    const std::string size = std::to_string(c.bytes.size());
    EXPECT_EQ(text.rfind(u"file:    C:\\db.dat\nsize:    " + std::u16string(size.begin(), size.end()) + u" bytes\n", 0), 0u)
        << c.pszName;
    for (const std::u16string& line : c.lines) {
      EXPECT_NE(text.find(line), std::u16string::npos) << c.pszName << ": " << std::string(line.begin(), line.end());
    }
  }
}

TEST(DatabaseCheck, AFileWithBytesButNoneReadIsUnreadable) {
  EXPECT_EQ(StateOf(DatabaseReadReport(), 10), FileState::kUnreadable);
  EXPECT_EQ(StateOf(DatabaseReadReport(), 0), FileState::kDamaged);
}

}  // namespace
}  // namespace tallix
