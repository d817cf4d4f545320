#include "tools/formats/counts_csv.h"

#include <array>
#include <vector>

#include "stats/categories.h"
#include "stats/database_codec.h"
#include "stats/key_folding.h"
#include "tools/formats/category_names.h"
#include "tools/formats/csv_writer.h"
#include "tools/formats/number_text.h"
#include "tools/formats/value_order.h"

namespace tallix {

const char kCountsCsvHeader[] = "category,rank,value,plays";

namespace {

constexpr size_t kFieldCount = 4;
constexpr size_t kCategoryField = 0;
constexpr size_t kValueField = 2;
constexpr size_t kPlaysField = 3;

// A value as a message shows it: in quotes, cut when long, with control
// characters shown as U+FFFD so that they cannot act on the terminal.
std::u16string Quoted(std::u16string_view text) {
  constexpr size_t kShown = 60;
  std::u16string shown(text.substr(0, kShown));
  for (char16_t& unit : shown) {
    if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F)) unit = u'\uFFFD';
  }
  return u"\"" + shown + (text.size() > kShown ? u"...\"" : u"\"");
}

// A whole number from 1 to INT32_MAX in decimal digits, nothing else.
std::optional<int32_t> ParsePlays(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char16_t unit : text) {
    if (unit < u'0' || unit > u'9') return std::nullopt;
    value = value * 10 + (unit - u'0');
    if (value > INT32_MAX) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::u16string HeaderText() { return std::u16string(kCountsCsvHeader, kCountsCsvHeader + sizeof kCountsCsvHeader - 1); }

bool IsHeader(const std::vector<std::u16string>& fields) {
  static const char16_t* const kNames[kFieldCount] = {u"category", u"rank", u"value", u"plays"};
  if (fields.size() != kFieldCount) return false;
  for (size_t i = 0; i < kFieldCount; ++i) {
    if (fields[i] != kNames[i]) return false;
  }
  return true;
}

// The line of the first row of `category` whose value is `value` by the
// store's key rule. Only a duplicate asks, so the text is read again rather
// than every line kept.
size_t FirstLineOf(std::string_view text, size_t category, std::u16string_view value) {
  CCsvReader reader(text);
  std::vector<std::u16string> fields;
  reader.Next(fields);  // the header
  while (reader.Next(fields)) {
    if (fields.size() == kFieldCount && FindCategory(fields[kCategoryField]) == static_cast<int>(category) &&
        KeysEqual(fields[kValueField], value)) {
      return reader.GetRecordLine();
    }
  }
  return 0;
}

// One row of the CSV, checked on its own.
struct CsvRow {
  size_t nCategory;
  CSharedString strValue;
  int32_t nPlays;
  size_t nLine;
};

// The rows up to the first fault, which is returned.
std::optional<CsvError> ReadRows(std::string_view text, std::vector<CsvRow>& rows) {
  CCsvReader reader(text);
  std::vector<std::u16string> fields;
  auto error = [&](std::u16string message) { return CsvError{reader.GetRecordLine(), std::move(message)}; };

  if (!reader.Next(fields)) {
    if (reader.GetError()) return reader.GetError();
    return CsvError{1, u"the file is empty; its first line must be the header " + HeaderText()};
  }
  if (!IsHeader(fields)) return error(u"the first line must be the header " + HeaderText());
  while (reader.Next(fields)) {
    if (fields.size() != kFieldCount) {
      return error(DecimalText(static_cast<long long>(fields.size())) + u" fields where a row has 4: " + HeaderText());
    }
    const std::optional<int> category = FindCategory(fields[kCategoryField]);
    if (!category) {
      return error(u"unknown category " + Quoted(fields[kCategoryField]) + u"; the categories are " +
                   CategoryNameList());
    }
    const std::u16string& value = fields[kValueField];
    if (value.empty()) return error(u"the value is empty");
    if (value.size() > kMaxRecordLength) {
      return error(u"the value is " + DecimalText(static_cast<long long>(value.size())) +
                   u" UTF-16 units long; the database holds at most " + DecimalText(kMaxRecordLength));
    }
    // The file ends a text at a NUL: the value would come back cut.
    if (value.find(u'\0') != std::u16string::npos) return error(u"the value holds a NUL character");
    const std::optional<int32_t> plays = ParsePlays(fields[kPlaysField]);
    if (!plays) {
      return error(u"the plays " + Quoted(fields[kPlaysField]) + u" are not a whole number from 1 to " +
                   DecimalText(INT32_MAX));
    }
    rows.push_back({static_cast<size_t>(*category), CSharedString(value), *plays, reader.GetRecordLine()});
  }
  return reader.GetError();
}

}  // namespace

namespace {

// The rows of one category after the header.
void AppendRows(CountsCsv& csv, int category, const std::vector<ValueRow>& rows) {
  std::string name;
  AppendCsvField(name, kCategories[static_cast<size_t>(category)].pszTitle);
  name += ',';
  for (const ValueRow& row : rows) {
    csv.strText += name;
    if (row.nRank != 0) csv.strText += std::to_string(row.nRank);
    csv.strText += ',';
    if (AppendCsvField(csv.strText, row.pValue->strValue.View()) != 0) ++csv.nReplacedValues;
    csv.strText += ',';
    csv.strText += std::to_string(row.pValue->nCount);
    EndCsvRecord(csv.strText);
  }
}

}  // namespace

CountsCsv CountsToCsv(const CPlayDatabase& db, std::optional<int> category) {
  CountsCsv csv;
  // Room for every row at once, as long as most texts are ASCII.
  size_t size = sizeof kCountsCsvHeader + 2;
  for (int c = 0; c < kCategoryCount; ++c) {
    if (category && *category != c) continue;
    const size_t row = std::char_traits<char16_t>::length(kCategories[static_cast<size_t>(c)].pszTitle) + 18;
    for (const CountedValue& entry : db.m_maps[static_cast<size_t>(c)]) size += row + entry.strValue.GetLength();
  }
  csv.strText.reserve(size);
  csv.strText = kCountsCsvHeader;
  EndCsvRecord(csv.strText);
  for (int c = 0; c < kCategoryCount; ++c) {
    if (category && *category != c) continue;
    AppendRows(csv, c, OrderedValues(db, c));
  }
  return csv;
}

CountsCsv RowsToCsv(int category, const std::vector<ValueRow>& rows) {
  CountsCsv csv;
  csv.strText = kCountsCsvHeader;
  EndCsvRecord(csv.strText);
  AppendRows(csv, category, rows);
  return csv;
}

std::optional<CsvError> CsvToCounts(std::string_view text, CPlayDatabase& db) {
  // First every row is read and checked on its own, then the rows go into
  // the store: so each map is made ready for all its rows at once rather than
  // growing row by row. The first fault in file order is the one reported.
  std::vector<CsvRow> rows;
  std::optional<CsvError> fault = ReadRows(text, rows);
  std::array<size_t, kCategoryCount> perCategory{};
  for (const CsvRow& row : rows) ++perCategory[row.nCategory];
  for (size_t c = 0; c < kCategoryCount; ++c) db.m_maps[c].Reserve(perCategory[c]);
  for (const CsvRow& row : rows) {
    CountMap& map = db.m_maps[row.nCategory];
    const int before = map.GetCount();
    map.SetEntry(row.strValue, row.nPlays);
    // No new entry: the map held the value already (the store is dropped).
    if (map.GetCount() == before) {
      const std::u16string_view value = row.strValue.View();
      return CsvError{row.nLine, Quoted(value) + u" is in " + kCategories[row.nCategory].pszTitle +
                                     u" already, on line " +
                                     DecimalText(static_cast<long long>(FirstLineOf(text, row.nCategory, value))) +
                                     u" (values that differ only in the case of A to Z are one value)"};
    }
    db.m_lists[row.nCategory].Update(CountedValue(row.strValue, row.nPlays));
  }
  if (fault) return fault;
  db.m_bDirty = true;
  return std::nullopt;
}

}  // namespace tallix
