#include "com/registrar_script.h"

#include <limits>

namespace tallix {
namespace {

// Deeper nesting than any real registration needs; stops a runaway script
// before it runs the stack out.
constexpr int kMaxKeyDepth = 64;

bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    wchar_t ca = a[i], cb = b[i];
    if (ca >= L'A' && ca <= L'Z') ca = static_cast<wchar_t>(ca - L'A' + L'a');
    if (cb >= L'A' && cb <= L'Z') cb = static_cast<wchar_t>(cb - L'A' + L'a');
    if (ca != cb) return false;
  }
  return true;
}

bool IsSpace(wchar_t c) noexcept { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f' || c == L'\v'; }

struct Token {
  enum class Kind { kWord, kQuoted, kOpenBrace, kCloseBrace, kEquals, kEnd, kBad };
  Kind kind = Kind::kEnd;
  std::wstring strText;  // kWord and kQuoted, quotes undoubled

  bool IsWord(std::wstring_view word) const noexcept {
    return kind == Kind::kWord && EqualsIgnoringAsciiCase(strText, word);
  }
  bool IsName() const noexcept { return (kind == Kind::kWord || kind == Kind::kQuoted) && !strText.empty(); }
};

class Tokenizer {
 public:
  explicit Tokenizer(std::wstring_view script) : m_script(script) { Advance(); }

  const Token& Peek() const noexcept { return m_current; }
  Token Take() {
    Token token = std::move(m_current);
    Advance();
    return token;
  }

 private:
  void Advance() {
    m_current = Token{};
    while (m_pos < m_script.size() && IsSpace(m_script[m_pos])) ++m_pos;
    if (m_pos == m_script.size()) return;
    if (m_script[m_pos] == L'\'') {
      ReadQuoted();
      return;
    }
    // Braces and '=' are tokens only when they stand alone, so that class
    // ids in braces can be bare key names.
    size_t start = m_pos;
    while (m_pos < m_script.size() && !IsSpace(m_script[m_pos])) ++m_pos;
    std::wstring_view word = m_script.substr(start, m_pos - start);
    if (word == L"{") {
      m_current.kind = Token::Kind::kOpenBrace;
    } else if (word == L"}") {
      m_current.kind = Token::Kind::kCloseBrace;
    } else if (word == L"=") {
      m_current.kind = Token::Kind::kEquals;
    } else {
      m_current.kind = Token::Kind::kWord;
      m_current.strText.assign(word);
    }
  }

  // A quoted text ends at a single quote that is not doubled.
  void ReadQuoted() {
    ++m_pos;
    while (m_pos < m_script.size()) {
      wchar_t c = m_script[m_pos++];
      if (c != L'\'') {
        m_current.strText.push_back(c);
      } else if (m_pos < m_script.size() && m_script[m_pos] == L'\'') {
        m_current.strText.push_back(L'\'');
        ++m_pos;
      } else {
        m_current.kind = Token::Kind::kQuoted;
        return;
      }
    }
    m_current.kind = Token::Kind::kBad;
  }

  std::wstring_view m_script;
  size_t m_pos = 0;
  Token m_current;
};

class Parser {
 public:
  explicit Parser(std::wstring_view script) : m_tokens(script) {}

  bool ParseScript(std::vector<RegistryScriptBlock>& blocks) {
    blocks.clear();
    while (m_tokens.Peek().kind != Token::Kind::kEnd) {
      RegistryScriptBlock block;
      if (!ParseRoot(block.root) || !Expect(Token::Kind::kOpenBrace)) return false;
      while (m_tokens.Peek().kind != Token::Kind::kCloseBrace) {
        // Values belong to keys; a root holds keys only.
        if (m_tokens.Peek().IsWord(L"val")) return false;
        if (!ParseKey(block.keys.emplace_back(), 1)) return false;
      }
      m_tokens.Take();
      blocks.push_back(std::move(block));
    }
    return true;
  }

 private:
  bool ParseRoot(RegistryRoot& root) {
    Token token = m_tokens.Take();
    if (token.IsWord(L"HKCR") || token.IsWord(L"HKEY_CLASSES_ROOT")) {
      root = RegistryRoot::kClassesRoot;
      return true;
    }
    if (token.IsWord(L"HKLM") || token.IsWord(L"HKEY_LOCAL_MACHINE")) {
      root = RegistryRoot::kLocalMachine;
      return true;
    }
    return false;
  }

  // [marker] name [= type 'text'] [{ (key | val name = type 'text')* }]
  bool ParseKey(RegistryScriptKey& key, int depth) {
    if (depth > kMaxKeyDepth) return false;
    if (m_tokens.Peek().IsWord(L"NoRemove")) {
      key.marker = RegistryKeyMarker::kNoRemove;
      m_tokens.Take();
    } else if (m_tokens.Peek().IsWord(L"ForceRemove")) {
      key.marker = RegistryKeyMarker::kForceRemove;
      m_tokens.Take();
    }
    if (!ParseName(key.strName)) return false;
    if (m_tokens.Peek().kind == Token::Kind::kEquals) {
      m_tokens.Take();
      if (!ParseValue(key.defaultValue.emplace())) return false;
    }
    if (m_tokens.Peek().kind != Token::Kind::kOpenBrace) return true;
    m_tokens.Take();
    while (m_tokens.Peek().kind != Token::Kind::kCloseBrace) {
      if (m_tokens.Peek().IsWord(L"val")) {
        m_tokens.Take();
        RegistryScriptNamedValue& named = key.namedValues.emplace_back();
        if (!ParseName(named.strName) || !Expect(Token::Kind::kEquals) || !ParseValue(named.value)) {
          return false;
        }
      } else if (!ParseKey(key.subkeys.emplace_back(), depth + 1)) {
        return false;
      }
    }
    m_tokens.Take();
    return true;
  }

  bool ParseName(std::wstring& strName) {
    if (!m_tokens.Peek().IsName()) return false;
    strName = m_tokens.Take().strText;
    return true;
  }

  bool ParseValue(RegistryScriptValue& value) {
    Token type = m_tokens.Take();
    Token text = m_tokens.Take();
    if (text.kind != Token::Kind::kQuoted) return false;
    if (type.IsWord(L"s")) {
      value.type = RegistryScriptValue::Type::kString;
      value.strText = std::move(text.strText);
      return true;
    }
    if (type.IsWord(L"d")) {
      value.type = RegistryScriptValue::Type::kDword;
      return ParseDecimal(text.strText, value.dwNumber);
    }
    return false;
  }

  static bool ParseDecimal(std::wstring_view text, std::uint32_t& number) {
    if (text.empty()) return false;
    std::uint64_t total = 0;
    for (wchar_t c : text) {
      if (c < L'0' || c > L'9') return false;
      total = total * 10 + static_cast<unsigned>(c - L'0');
      if (total > std::numeric_limits<std::uint32_t>::max()) return false;
    }
    number = static_cast<std::uint32_t>(total);
    return true;
  }

  bool Expect(Token::Kind kind) { return m_tokens.Take().kind == kind; }

  Tokenizer m_tokens;
};

}  // namespace

bool ParseRegistryScript(std::wstring_view script, std::vector<RegistryScriptBlock>& blocks) {
  return Parser(script).ParseScript(blocks);
}

}  // namespace tallix
