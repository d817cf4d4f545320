// The CSV reader and the import of counts on any bytes: neither may crash;
// every record the reader hands out comes back the same through the writer;
// and whatever import accepts exports and imports again to the same store.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/stats/database_bytes.h"
#include "tools/formats/counts_csv.h"
#include "tools/formats/csv_reader.h"
#include "tools/formats/csv_writer.h"

namespace {

void Check(bool bCondition) {
  if (!bCondition) std::abort();
}

void CheckRecordsSurviveTheWriter(std::string_view text) {
  tallix::CCsvReader reader(text);
  std::vector<std::u16string> fields;
  while (reader.Next(fields)) {
    // Written after a first field of its own, so that neither a byte order
    // mark at a field's start nor a lone empty field looks like the start of
    // a text or an empty line.
    std::string written = "x";
    for (const std::u16string& field : fields) {
      written += ',';
      // Only well-formed UTF-8 is read, so no field holds a lone surrogate.
      Check(tallix::AppendCsvField(written, field) == 0);
    }
    tallix::EndCsvRecord(written);
    tallix::CCsvReader again(written);
    std::vector<std::u16string> reread;
    Check(again.Next(reread) && reread.size() == fields.size() + 1 &&
          std::equal(fields.begin(), fields.end(), reread.begin() + 1));
    Check(!again.Next(reread) && !again.GetError());
  }
  Check(!reader.GetError() || reader.GetError()->nLine >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(pData), size);
  CheckRecordsSurviveTheWriter(text);

  tallix::CPlayDatabase db;
  if (tallix::CsvToCounts(text, db)) return 0;
  for (int c = 0; c < tallix::kCategoryCount; ++c) {
    Check(db.m_lists[c].GetCount() <= db.m_lists[c].m_nLimit);
    for (const tallix::CountedValue& entry : db.m_maps[c]) {
      Check(entry.nCount >= 1 && !entry.strValue.IsEmpty() && entry.strValue.GetLength() <= 256);
    }
  }
  const tallix::CountsCsv csv = tallix::CountsToCsv(db);
  Check(csv.nReplacedValues == 0);
  tallix::CPlayDatabase again;
  Check(!tallix::CsvToCounts(csv.strText, again));
  // Rows in the export's order rebuild the very ranked lists.
  Check(tallix::test::ContentsOf(again) == tallix::test::ContentsOf(db));
  return 0;
}
