#include "tools/counts_file/database_export.h"

#include "tools/formats/counts_csv.h"
#include "tools/formats/counts_json.h"

namespace tallix {

namespace {
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
}  // namespace

ExportBytes ExportCounts(const CountsFile& file, const ExportRequest& request) {
  ExportBytes result;
  if (request.bJson) {
    result.strBytes = CountsToJson(file.db, file.strPath, IsComplete(file.state), request.category);
    return result;
  }
  CountsCsv csv = CountsToCsv(file.db, request.category);
  result.strBytes = request.bToFile ? kByteOrderMark + csv.strText : std::move(csv.strText);
  result.nReplacedValues = csv.nReplacedValues;
  return result;
}

}  // namespace tallix
