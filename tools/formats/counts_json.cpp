#include "tools/formats/counts_json.h"

#include "stats/categories.h"
#include "tools/formats/json_writer.h"
#include "tools/formats/value_order.h"

namespace tallix {

namespace {

void AppendValue(std::string& out, const CountedValue& value) {
  out += "{\"value\":";
  AppendJsonString(out, value.strValue.View());
  out += ",\"plays\":";
  out += std::to_string(value.nCount);
  out += '}';
}

}  // namespace

std::string CountsToJson(const CPlayDatabase& db, std::u16string_view path, bool bComplete,
                         std::optional<int> category) {
  std::string out = "{\"file\":";
  AppendJsonString(out, path);
  out += ",\"complete\":";
  out += bComplete ? "true" : "false";
  out += ",\"categories\":[";
  bool bFirstCategory = true;
  for (int c = 0; c < kCategoryCount; ++c) {
    if (category && *category != c) continue;
    if (!bFirstCategory) out += ',';
    bFirstCategory = false;
    out += "{\"name\":";
    AppendJsonString(out, kCategories[static_cast<size_t>(c)].pszTitle);
    out += ",\"ranked\":[";
    const COrderedList& list = db.m_lists[static_cast<size_t>(c)];
    for (int k = 0; k < list.GetCount(); ++k) {
      if (k) out += ',';
      AppendValue(out, list.GetAt(k));
    }
    out += "],\"values\":[";
    bool bFirstValue = true;
    for (const ValueRow& row : OrderedValues(db, c)) {
      if (!bFirstValue) out += ',';
      bFirstValue = false;
      AppendValue(out, *row.pValue);
    }
    out += "]}";
  }
  out += "]}\n";
  return out;
}

}  // namespace tallix
