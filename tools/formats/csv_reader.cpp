#include "tools/formats/csv_reader.h"

#include <algorithm>

#include "tools/formats/utf8.h"

namespace tallix {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What ends an unquoted field or makes it wrong.
bool IsSpecial(char c) noexcept { return c == ',' || c == '\n' || c == '\r' || c == '"'; }

}  // namespace

CCsvReader::CCsvReader(std::string_view text) noexcept : m_text(text) {
  if (m_text.substr(0, kByteOrderMark.size()) == kByteOrderMark) m_nPos = kByteOrderMark.size();
}

bool CCsvReader::Fail(size_t line, std::u16string message) {
  m_error = CsvError{line, std::move(message)};
  m_nPos = m_text.size();
  return false;
}

bool CCsvReader::Next(std::vector<std::u16string>& fields) {
  if (m_error) return false;
  // Empty lines carry no record.
  for (;;) {
    if (m_text.substr(m_nPos, 1) == "\n") {
      ++m_nPos, ++m_nLine;
    } else if (m_text.substr(m_nPos, 2) == "\r\n") {
      m_nPos += 2, ++m_nLine;
    } else {
      break;
    }
  }
  if (AtEnd()) return false;
  m_nRecordLine = m_nLine;
  size_t count = 0;
  for (;;) {
    if (fields.size() <= count) fields.emplace_back();
    if (!ReadField(fields[count++])) return false;
    if (AtEnd()) break;
    const char separator = m_text[m_nPos];
    if (separator == ',') {
      ++m_nPos;
      continue;
    }
    // ReadField stops only at a comma, a line end or the end of the text.
    m_nPos += separator == '\r' ? 2 : 1;
    ++m_nLine;
    break;
  }
  fields.resize(count);
  return true;
}

bool CCsvReader::ReadField(std::u16string& field) {
  const size_t startLine = m_nLine;
  std::string_view raw;
  if (m_text.substr(m_nPos, 1) == "\"") {
    if (!ReadQuoted()) return false;
    raw = m_raw;
  } else if (!ReadUnquoted(raw)) {
    return false;
  }
  field.clear();
  size_t badOffset = 0;
  if (!AppendUtf16FromUtf8(field, raw, badOffset)) {
    const size_t line = startLine + static_cast<size_t>(std::count(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(badOffset), '\n'));
    return Fail(line, u"the text is not valid UTF-8 (save the file as UTF-8)");
  }
  return true;
}

bool CCsvReader::ReadQuoted() {
  const size_t openLine = m_nLine;
  m_raw.clear();
  ++m_nPos;  // the opening quote
  for (;;) {
    const size_t quote = m_text.find('"', m_nPos);
    if (quote == std::string_view::npos) {
      return Fail(openLine, u"the quote that opens a value here is never closed");
    }
    const std::string_view piece = m_text.substr(m_nPos, quote - m_nPos);
    m_nLine += static_cast<size_t>(std::count(piece.begin(), piece.end(), '\n'));
    m_raw += piece;
    m_nPos = quote + 1;
    if (m_text.substr(m_nPos, 1) == "\"") {  // a doubled quote stands for one
      m_raw += '"';
      ++m_nPos;
      continue;
    }
    break;
  }
  if (AtEnd() || m_text[m_nPos] == ',' || m_text[m_nPos] == '\n' || m_text.substr(m_nPos, 2) == "\r\n") return true;
  return Fail(m_nLine, u"a quoted value must end at its closing quote (a quote inside it is written twice)");
}

bool CCsvReader::ReadUnquoted(std::string_view& raw) {
  size_t end = m_nPos;
  while (end < m_text.size() && !IsSpecial(m_text[end])) ++end;
  raw = m_text.substr(m_nPos, end - m_nPos);
  m_nPos = end;
  if (AtEnd()) return true;
  const char stop = m_text[m_nPos];
  if (stop == '"') return Fail(m_nLine, u"a value that holds a quote must be in quotes, with the quote written twice");
  if (stop == '\r' && m_text.substr(m_nPos, 2) != "\r\n") {
    return Fail(m_nLine, u"a carriage return must end a line (CR LF) or stand inside a quoted value");
  }
  return true;
}

}  // namespace tallix
