#include "tools/backups/backup_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallix {
namespace {

std::string Name(std::u16string_view text) { return std::string(text.begin(), text.end()); }

const BackupTime kTime = {2026, 12, 5, 9, 8, 7};

TEST(BackupNames, TellTheTimeAndANumberWhenTheNameIsTaken) {
  EXPECT_EQ(BackupFileName(kTime), u"TallixDB-20261205-090807.dat");
  EXPECT_EQ(BackupFileName(kTime, 2), u"TallixDB-20261205-090807-2.dat");
  EXPECT_EQ(BackupFileName(kTime, 12), u"TallixDB-20261205-090807-12.dat");
  EXPECT_EQ(BackupTimeText(kTime), u"2026-12-05 09:08:07 UTC");

  EXPECT_EQ(FreeBackupName(kTime, {}), u"TallixDB-20261205-090807.dat");
  EXPECT_EQ(FreeBackupName(kTime, {u"tallixdb-20261205-090807.DAT", u"TallixDB-20261205-090807-2.dat"}),
            u"TallixDB-20261205-090807-3.dat");
  EXPECT_EQ(FreeBackupName(kTime, {u"TallixDB-20261205-090806.dat"}), u"TallixDB-20261205-090807.dat");
}

TEST(BackupNames, OnlyNamesOfTheFormAreBackups) {
  struct Case {
    const char16_t* pszName;
    bool bBackup;
    int nNumber;
  };
  const Case cases[] = {
      {u"TallixDB-20261205-090807.dat", true, 1},
      {u"tallixdb-20261205-090807-2.DAT", true, 2},
      {u"TallixDB-20261205-090807-10.dat", true, 10},
      {u"TallixDB-20261205-090807-1.dat", false, 0},
      {u"TallixDB-20261205-090807-02.dat", false, 0},
      {u"TallixDB-20261205-090807-.dat", false, 0},
      {u"TallixDB-2026120-090807.dat", false, 0},
      {u"TallixDB-20261205090807.dat", false, 0},
      {u"TallixDB-20261205-090807.dat.tmp", false, 0},
      {u"TallixDB-20261205-09x807.dat", false, 0},
      {u"TallixDB.dat", false, 0},
      {u"notes.txt", false, 0},
  };
  for (const Case& c : cases) {
    const std::optional<BackupName> name = ParseBackupFileName(c.pszName);
    EXPECT_EQ(name.has_value(), c.bBackup) << Name(c.pszName);
    if (name && c.bBackup) {
      EXPECT_EQ(name->time, kTime);
      EXPECT_EQ(name->nNumber, c.nNumber);
    }
  }
}

TEST(BackupNames, NewestFirstAndTheTwentyNewestStay) {
  std::vector<std::u16string> names = {u"notes.txt", u"TallixDB-20261205-090807-2.dat", u"TallixDB-20261205-090807.dat",
                                       u"TallixDB-20251231-235959.dat", u"TallixDB-20261205-090807-10.dat"};
  EXPECT_EQ(NewestFirst(names), (std::vector<std::u16string>{u"TallixDB-20261205-090807-10.dat",
                                                             u"TallixDB-20261205-090807-2.dat",
                                                             u"TallixDB-20261205-090807.dat",
                                                             u"TallixDB-20251231-235959.dat"}));
  EXPECT_TRUE(BackupsBeyond(names, names[0]).empty());
  EXPECT_EQ(BackupsBeyond(names, u"TallixDB-20261205-090807-2.dat", 2),
            (std::vector<std::u16string>{u"TallixDB-20261205-090807.dat", u"TallixDB-20251231-235959.dat"}));
  // The one just made stays though others lie after it.
  EXPECT_EQ(BackupsBeyond(names, u"TallixDB-20251231-235959.dat", 2),
            (std::vector<std::u16string>{u"TallixDB-20261205-090807-2.dat", u"TallixDB-20261205-090807.dat"}));
  // Twenty-two made a second apart, in no order: the two oldest go.
  names.clear();
  for (int i = 21; i >= 0; i -= 3) names.push_back(BackupFileName({2026, 1, 1, 0, 0, i}));
  for (int i = 20; i >= 0; i -= 3) names.push_back(BackupFileName({2026, 1, 1, 0, 0, i}));
  for (int i = 19; i >= 0; i -= 3) names.push_back(BackupFileName({2026, 1, 1, 0, 0, i}));
  ASSERT_EQ(names.size(), 22u);
  EXPECT_EQ(BackupsBeyond(names, BackupFileName({2026, 1, 1, 0, 0, 21})),
            (std::vector<std::u16string>{BackupFileName({2026, 1, 1, 0, 0, 1}), BackupFileName({2026, 1, 1, 0, 0, 0})}));
}

}  // namespace
}  // namespace tallix
