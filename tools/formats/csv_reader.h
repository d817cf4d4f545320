// Reads comma-separated values as RFC 4180 writes them, from UTF-8 text: a
// field in double quotes may hold commas, line breaks and doubled quotes;
// records end with CR LF or LF. Every field is checked to be well-formed
// UTF-8 and handed out as UTF-16.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallix {

struct CsvError {
  size_t nLine = 0;  // 1 for the first line of the text
  std::u16string strMessage;
};

class CCsvReader {
 public:
  // A UTF-8 byte order mark at the start is skipped.
  explicit CCsvReader(std::string_view text) noexcept;

  // The next record's fields, or false at the end of the text and on an
  // error (then GetError tells what and where). Empty lines are skipped.
  bool Next(std::vector<std::u16string>& fields);
  // The line on which the record last returned by Next starts.
  size_t GetRecordLine() const noexcept { return m_nRecordLine; }
  const std::optional<CsvError>& GetError() const noexcept { return m_error; }

 private:
  bool ReadField(std::u16string& field);
  // The field's UTF-8 into m_raw, its quotes resolved.
  bool ReadQuoted();
  // The field's UTF-8, a view of the text.
  bool ReadUnquoted(std::string_view& raw);
  bool Fail(size_t line, std::u16string message);
  bool AtEnd() const noexcept { return m_nPos >= m_text.size(); }

  std::string_view m_text;
  size_t m_nPos = 0;
  size_t m_nLine = 1;  // the line of m_nPos
  size_t m_nRecordLine = 0;
  std::string m_raw;  // a quoted field being read, quotes resolved, still UTF-8
  std::optional<CsvError> m_error;
};

}  // namespace tallix
