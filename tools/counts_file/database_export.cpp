#include "tools/db/database_export.h"

#include "tools/formats/counts_csv.h"
#include "tools/formats/counts_json.h"

namespace tallix {

namespace {
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
}  // namespace

ExportBytes ExportCounts(const CPlayDatabase& db, std::u16string_view fullPath, bool bComplete,
                         const ExportRequest& request) {
  ExportBytes result;
  if (request.bJson) {
    result.strBytes = CountsToJson(db, fullPath, bComplete, request.category);
    return result;
  }
  CountsCsv csv = CountsToCsv(db, request.category);
  result.strBytes = request.bToFile ? kByteOrderMark + csv.strText : std::move(csv.strText);
  result.nReplacedValues = csv.nReplacedValues;
  return result;
}

}  // namespace tallix
