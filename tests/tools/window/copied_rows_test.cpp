#include "tools/window/copied_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testing/store_plays.h"
#include "tests/tools/window/window_test_files.h"
#include "tools/counts_file/database_export.h"
#include "tools/window/counts_model.h"

namespace tallix {
namespace {

using test::FileOf;
using test::Play;

CPlayDatabase Albums() {
  CPlayDatabase db;
  Play(db, 1, u"Harbour, Lights", 5);
  Play(db, 1, u"Say \"when\"", 3);
  Play(db, 1, u"Tab\there", 2);
  Play(db, 1, u"Two\r\nlines", 2);
  Play(db, 1, u"\u00C9t\u00E9 \U0001F3B5", 1);
  for (int i = 0; i < 12; ++i) Play(db, 1, u"Filler " + std::u16string(1, static_cast<char16_t>(u'a' + i)), 1);
  return db;
}

std::vector<ValueRow> AllRows(CCountsModel& model) {
  std::vector<ValueRow> rows;
  for (size_t i = 0; i < model.RowCount(); ++i) rows.push_back(model.Entry(i));
  return rows;
}

TEST(CopiedRows, TheCsvOfEveryRowIsTheExportOfTheCategoryByteForByte) {
  CCountsModel model;
  model.Load(FileOf(Albums()));
  model.SelectCategory(1);
  ExportRequest request;
  request.category = 1;
  const std::string exported = ExportCounts(model.File(), request).strBytes;
  EXPECT_EQ(CopyRows(1, AllRows(model)).strCsv, exported);
  EXPECT_NE(exported.find("Album Title,4,\"Two\r\nlines\",2\r\n"), std::string::npos);  // the export's own quoting
}

TEST(CopiedRows, TheTextHasAHeaderAndOneLinePerRowInTheListsOrder) {
  CCountsModel model;
  model.Load(FileOf(Albums()));
  model.SelectCategory(1);
  model.SetSort({SortColumn::kPlays, true});  // fewest first: unranked rows lead
  model.SetFilter(u"l");
  // Filler a to e are ranked 6 to 10; f is the first unranked.
  const std::vector<ValueRow> rows = {model.Entry(0), model.Entry(5), model.Entry(model.RowCount() - 1)};
  const CopiedRows copied = CopyRows(1, rows);
  EXPECT_EQ(copied.strTabbed,
            u"Rank\tValue\tPlays\r\n6\tFiller a\t1\r\n\tFiller f\t1\r\n1\tHarbour, Lights\t5\r\n");
  EXPECT_EQ(copied.strCsv,
            "category,rank,value,plays\r\nAlbum Title,6,Filler a,1\r\nAlbum Title,,Filler f,1\r\n"
            "Album Title,1,\"Harbour, Lights\",5\r\n");
  // A tab or a line break of a value cannot split its row.
  model.SetFilter(u"t");
  const CopiedRows control = CopyRows(1, AllRows(model));
  EXPECT_NE(control.strTabbed.find(u"\tTab\u2409here\t2\r\n"), std::u16string::npos);
  EXPECT_NE(control.strTabbed.find(u"\tTwo\u240D\u240Alines\t2\r\n"), std::u16string::npos);
}

}  // namespace
}  // namespace tallix
