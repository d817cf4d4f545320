#include "tools/counts_file/database_check.h"

#include <gtest/gtest.h>

#include "tests/stats/database_bytes.h"

namespace tallix {
namespace {

using test::DatabaseBytes;

struct CheckCase {
  const char* pszName;
  std::vector<uint8_t> bytes;
  CountsFileState state;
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
      {"complete", complete.Bytes(), CountsFileState::kComplete,
       {u"version: 1\n", u"\nTitle                1         2\n", u"\nGenre                0         1\n",
        u"\ncomplete\n"}},
      {"truncated", truncated, CountsFileState::kDamaged,
       {u"version: 1\n", u"\nTitle                1         1\n",
        u"\nthe file is damaged from byte 42 of 48 on: a load keeps the 1 value before it and drops the rest.\n"}},
      {"another version", DatabaseBytes().Header(7, 2).Bytes(), CountsFileState::kOtherVersion,
       {u"version: 2\n", u"of version 2, not 1: the plug-in loads nothing from it"}},
      {"empty", {}, CountsFileState::kNothingCounted,
       {u"version: none\n", u"\nTitle                0         0\n", u"\ncomplete: nothing counted yet"}},
  };
  for (const CheckCase& c : cases) {
    CountsFile file;
    file.strPath = u"C:\\db.dat";
    ReadCountsBytes(file, std::string(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(file.state, c.state) << c.pszName;
    const std::u16string text = CheckText(file);
    const std::string size = std::to_string(c.bytes.size());
    EXPECT_EQ(text.rfind(u"file:    C:\\db.dat\nsize:    " + std::u16string(size.begin(), size.end()) + u" bytes\n", 0), 0u)
        << c.pszName;
    for (const std::u16string& line : c.lines) {
      EXPECT_NE(text.find(line), std::u16string::npos) << c.pszName << ": " << std::string(line.begin(), line.end());
    }
  }
}

}  // namespace
}  // namespace tallix
