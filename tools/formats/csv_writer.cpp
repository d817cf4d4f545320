#include "tools/formats/csv_writer.h"

#include "tools/formats/utf8.h"

namespace tallix {

namespace {

bool NeedsQuotes(std::u16string_view text) noexcept {
  if (text.empty()) return false;
  // Spaces at either end are quoted too, so that no program trims them.
  if (text.front() == u' ' || text.back() == u' ') return true;
  return text.find_first_of(u",\"\r\n") != std::u16string_view::npos;
}

}  // namespace

size_t AppendCsvField(std::string& out, std::u16string_view text) {
  if (!NeedsQuotes(text)) return AppendUtf8Text(out, text);
  size_t replaced = 0;
  out += '"';
  for (size_t quote; (quote = text.find(u'"')) != std::u16string_view::npos; text.remove_prefix(quote + 1)) {
    replaced += AppendUtf8Text(out, text.substr(0, quote));
    out += "\"\"";
  }
  replaced += AppendUtf8Text(out, text);
  out += '"';
  return replaced;
}

}  // namespace tallix
