#include "tests/tools/testing/json_value.h"

#include <cstdlib>

namespace tallix::test {

const JsonValue& JsonValue::operator[](const std::string& name) const {
  static const JsonValue null;
  auto it = members.find(name);
  return it == members.end() ? null : it->second;
}

namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : m_text(text) {}

  std::optional<JsonValue> ParseDocument() {
    JsonValue value;
    if (!ParseValue(value)) return std::nullopt;
    SkipSpace();
    if (m_pos != m_text.size()) return std::nullopt;
    return value;
  }

 private:
  void SkipSpace() {
    while (m_pos < m_text.size() &&
           (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
      ++m_pos;
  }
  bool Take(char c) {
    SkipSpace();
    if (m_pos < m_text.size() && m_text[m_pos] == c) {
      ++m_pos;
      return true;
    }
    return false;
  }
  bool TakeWord(std::string_view word) {
    if (m_text.substr(m_pos, word.size()) != word) return false;
    m_pos += word.size();
    return true;
  }

  bool ParseValue(JsonValue& value) {
    SkipSpace();
    if (m_pos >= m_text.size()) return false;
    const char c = m_text[m_pos];
    if (c == '{') return ParseObject(value);
    if (c == '[') return ParseArray(value);
    if (c == '"') {
      value.kind = JsonValue::Kind::kString;
      return ParseString(value.strValue);
    }
    if (TakeWord("true")) {
      value.kind = JsonValue::Kind::kBool;
      value.bValue = true;
      return true;
    }
    if (TakeWord("false")) {
      value.kind = JsonValue::Kind::kBool;
      return true;
    }
    if (TakeWord("null")) return true;
    return ParseNumber(value);
  }

  bool ParseNumber(JsonValue& value) {
    const size_t start = m_pos;
    while (m_pos < m_text.size() && std::string_view("+-0123456789.eE").find(m_text[m_pos]) != std::string_view::npos)
      ++m_pos;
    if (start == m_pos) return false;
    const std::string number(m_text.substr(start, m_pos - start));
    char* pEnd = nullptr;
    value.kind = JsonValue::Kind::kNumber;
    value.dValue = std::strtod(number.c_str(), &pEnd);
    return pEnd == number.c_str() + number.size();
  }

  bool ParseObject(JsonValue& value) {
    value.kind = JsonValue::Kind::kObject;
    ++m_pos;
    if (Take('}')) return true;
    do {
      SkipSpace();
      std::u16string name;
      if (m_pos >= m_text.size() || m_text[m_pos] != '"' || !ParseString(name) || !Take(':')) return false;
      JsonValue member;
      if (!ParseValue(member)) return false;
      value.members[std::string(name.begin(), name.end())] = std::move(member);
    } while (Take(','));
    return Take('}');
  }

  bool ParseArray(JsonValue& value) {
    value.kind = JsonValue::Kind::kArray;
    ++m_pos;
    if (Take(']')) return true;
    do {
      JsonValue item;
      if (!ParseValue(item)) return false;
      value.items.push_back(std::move(item));
    } while (Take(','));
    return Take(']');
  }

  bool ParseHex4(char32_t& unit) {
    if (m_pos + 4 > m_text.size()) return false;
    unit = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = m_text[m_pos++];
      unit <<= 4;
      if (c >= '0' && c <= '9')
        unit |= char32_t(c - '0');
      else if (c >= 'a' && c <= 'f')
        unit |= char32_t(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        unit |= char32_t(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // Strict UTF-8: a malformed sequence makes the document invalid.
  bool ParseUtf8(std::u16string& out) {
    const unsigned char lead = static_cast<unsigned char>(m_text[m_pos++]);
    int nMore = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (nMore < 0 || lead > 0xF4 || m_pos + nMore > m_text.size()) return false;
    char32_t cp = lead & (0x3F >> nMore);
    for (int k = 0; k < nMore; ++k) {
      const unsigned char c = static_cast<unsigned char>(m_text[m_pos++]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[nMore] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += char16_t(cp);
    }
    return true;
  }

  bool ParseString(std::u16string& out) {
    ++m_pos;  // the opening quote
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (c == '"') {
        ++m_pos;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return false;  // must be escaped
      if (c == '\\') {
        if (++m_pos >= m_text.size()) return false;
        const char e = m_text[m_pos++];
        char32_t unit = 0;
        switch (e) {
          case '"': out += u'"'; break;
          case '\\': out += u'\\'; break;
          case '/': out += u'/'; break;
          case 'b': out += u'\b'; break;
          case 'f': out += u'\f'; break;
          case 'n': out += u'\n'; break;
          case 'r': out += u'\r'; break;
          case 't': out += u'\t'; break;
          case 'u':
            if (!ParseHex4(unit)) return false;
            out += char16_t(unit);  // lone surrogates stay as they are
            break;
          default: return false;
        }
      } else if (static_cast<unsigned char>(c) < 0x80) {
        out += char16_t(c);
        ++m_pos;
      } else if (!ParseUtf8(out)) {
        return false;
      }
    }
    return false;
  }

  std::string_view m_text;
  size_t m_pos = 0;
};

}  // namespace

std::optional<JsonValue> ParseJson(std::string_view text) { return Parser(text).ParseDocument(); }

}  // namespace tallix::test
