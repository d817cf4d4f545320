#include "tests/tools/db/html_dom.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "tools/formats/utf8.h"

namespace tallix::test {

namespace {

bool IsVoid(std::string_view name) {
  static const char* const kVoid[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                      "link", "meta", "param", "source", "track", "wbr"};
  return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char* v) { return name == v; });
}

bool IsRawText(std::string_view name) { return name == "style" || name == "script" || name == "textarea"; }

std::string Decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    if (end == std::string_view::npos) {
      out += text[i];
      continue;
    }
    const std::string_view name = text.substr(i + 1, end - i - 1);
    if (name == "amp") out += '&';
    else if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "quot") out += '"';
    else if (name == "nbsp") out += "\xC2\xA0";
    else if (!name.empty() && name[0] == '#') {
      const bool bHex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      const std::string digits(name.substr(bHex ? 2 : 1));
      AppendUtf8(out, static_cast<char32_t>(std::strtoul(digits.c_str(), nullptr, bHex ? 16 : 10)));
    } else {
      out += text.substr(i, end - i + 1);  // not a reference the serialiser writes
    }
    i = end;
  }
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool HtmlNode::HasClass(std::string_view name) const {
  const auto it = attributes.find("class");
  if (it == attributes.end()) return false;
  std::string_view classes = it->second;
  while (!classes.empty()) {
    const size_t space = std::min(classes.find(' '), classes.size());
    if (classes.substr(0, space) == name) return true;
    classes.remove_prefix(std::min(space + 1, classes.size()));
  }
  return false;
}

std::string HtmlNode::TextContent() const {
  if (strName.empty()) return strText;
  std::string text;
  for (const HtmlNode& child : children) text += child.TextContent();
  return text;
}

std::vector<const HtmlNode*> HtmlNode::FindAll(std::string_view name, std::string_view className) const {
  std::vector<const HtmlNode*> found;
  for (const HtmlNode& child : children) {
    if (child.strName.empty()) continue;
    if ((name == "*" || child.strName == name) && (className.empty() || child.HasClass(className)))
      found.push_back(&child);
    const std::vector<const HtmlNode*> below = child.FindAll(name, className);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

std::optional<HtmlNode> ParseSerializedHtml(std::string_view html) {
  HtmlNode root;
  std::vector<HtmlNode*> open = {&root};
  size_t at = 0;
  while (at < html.size()) {
    if (html[at] != '<') {
      const size_t end = std::min(html.find('<', at), html.size());
      HtmlNode text;
      text.strText = Decode(html.substr(at, end - at));
      open.back()->children.push_back(std::move(text));
      at = end;
    } else if (html.substr(at, 4) == "<!--") {
      const size_t end = html.find("-->", at);
      if (end == std::string_view::npos) return std::nullopt;
      at = end + 3;
    } else if (html.substr(at, 2) == "<!") {
      const size_t end = html.find('>', at);
      if (end == std::string_view::npos) return std::nullopt;
      at = end + 1;
    } else if (html.substr(at, 2) == "</") {
      const size_t end = html.find('>', at);
      if (end == std::string_view::npos) return std::nullopt;
      const std::string name = Lower(html.substr(at + 2, end - at - 2));
      if (open.size() < 2 || open.back()->strName != name) return std::nullopt;
      open.pop_back();
      at = end + 1;
    } else {
      HtmlNode element;
      size_t p = at + 1;
      while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '>' && html[p] != '/') ++p;
      element.strName = Lower(html.substr(at + 1, p - at - 1));
      for (;;) {
        while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
        if (p >= html.size()) return std::nullopt;
        if (html[p] == '>' || html.substr(p, 2) == "/>") break;
        const size_t nameStart = p;
        while (p < html.size() && html[p] != '=' && html[p] != '>' && !std::isspace(static_cast<unsigned char>(html[p]))) ++p;
        const std::string name = Lower(html.substr(nameStart, p - nameStart));
        std::string value;
        if (p < html.size() && html[p] == '=' && p + 1 < html.size() && html[p + 1] == '"') {
          const size_t close = html.find('"', p + 2);
          if (close == std::string_view::npos) return std::nullopt;
          value = Decode(html.substr(p + 2, close - p - 2));
          p = close + 1;
        }
        element.attributes[name] = value;
      }
      p = html.find('>', p) + 1;
      const std::string name = element.strName;
      open.back()->children.push_back(std::move(element));
      HtmlNode* pElement = &open.back()->children.back();
      if (IsRawText(name)) {
        const size_t close = html.find("</" + name, p);
        if (close == std::string_view::npos) return std::nullopt;
        HtmlNode text;
        text.strText = std::string(html.substr(p, close - p));
        pElement->children.push_back(std::move(text));
        p = close;
        open.push_back(pElement);
      } else if (!IsVoid(name)) {
        open.push_back(pElement);
      }
      at = p;
    }
  }
  if (open.size() != 1) return std::nullopt;
  return root;
}

}  // namespace tallix::test
