#include "tools/history/history_text.h"

#include "stats/categories.h"
#include "tools/formats/csv_writer.h"
#include "tools/formats/json_writer.h"

namespace tallix {

std::string PlaysCsv(const std::vector<SummedPlays>& rows) {
  std::string out = "category,value,plays\r\n";
  for (const SummedPlays& row : rows) {
    AppendCsvField(out, kCategories[row.nCategory].pszTitle);
    out += ',';
    AppendCsvField(out, row.strValue.View());
    out += ',';
    out += std::to_string(row.nPlays);
    EndCsvRecord(out);
  }
  return out;
}

std::string PlaysJson(const std::vector<SummedPlays>& rows, std::u16string_view since) {
  std::string out = "{\"since\":";
  AppendJsonString(out, since);
  out += ",\"plays\":[";
  bool bFirst = true;
  for (const SummedPlays& row : rows) {
    if (!bFirst) out += ',';
    bFirst = false;
    out += "{\"category\":";
    AppendJsonString(out, kCategories[row.nCategory].pszTitle);
    out += ",\"value\":";
    AppendJsonString(out, row.strValue.View());
    out += ",\"plays\":" + std::to_string(row.nPlays) + "}";
  }
  out += "]}\n";
  return out;
}

std::string SessionsCsv(const std::vector<SessionRow>& rows) {
  std::string out = "from,to,plays\r\n";
  for (const SessionRow& row : rows) {
    AppendCsvField(out, row.strFrom);
    out += ',';
    AppendCsvField(out, row.strTo);
    out += ',';
    out += std::to_string(row.nItems);
    EndCsvRecord(out);
  }
  return out;
}

}  // namespace tallix
