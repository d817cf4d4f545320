// A small reader of the HTML that a browser serialises from its DOM (as
// chromium --dump-dom prints it), so that the tests check the elements the
// browser made rather than the bytes the report wrote.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallix::test {

struct HtmlNode {
  std::string strName;  // the element's name in lower case; empty for a text node
  std::map<std::string, std::string> attributes;
  std::string strText;  // a text node's text, references resolved, UTF-8
  std::vector<HtmlNode> children;

  bool HasClass(std::string_view name) const;
  // The text of every text node below, in document order.
  std::string TextContent() const;
  // Every element below named `name` (any with "*") that has the class
  // `className` when one is given, in document order.
  std::vector<const HtmlNode*> FindAll(std::string_view name, std::string_view className = {}) const;
};

// The document as a tree under a root without name; nothing when the markup
// does not close what it opens.
std::optional<HtmlNode> ParseSerializedHtml(std::string_view html);

}  // namespace tallix::test
