#include "tools/formats/csv_writer.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

struct FieldCase {
  std::u16string text;
  std::string expected;
  size_t nReplaced;
};

// Quotes exactly where a reader would otherwise split, join or trim.
TEST(CsvWriter, QuotesFieldsThatHoldSeparatorsQuotesOrOuterSpaces) {
  const FieldCase cases[] = {
      {u"plain text", "plain text", 0},
      {u"", "", 0},
      {u"a,b", "\"a,b\"", 0},
      {u"say \"hi\"", "\"say \"\"hi\"\"\"", 0},
      {u"\"", "\"\"\"\"", 0},
      {u"two\nlines", "\"two\nlines\"", 0},
      {u"cr\r\nlf", "\"cr\r\nlf\"", 0},
      {u"a carriage\rreturn alone", "\"a carriage\rreturn alone\"", 0},
      {u"ends in a carriage return\r", "\"ends in a carriage return\r\"", 0},
      {u" leading", "\" leading\"", 0},
      {u"trailing ", "\"trailing \"", 0},
      {u"Caf\u00E9 \u65E5\u672C", "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", 0},
      {u"lone \xD800, \"and\" \xDC00", "\"lone \xEF\xBF\xBD, \"\"and\"\" \xEF\xBF\xBD\"", 2},
  };
  for (const FieldCase& c : cases) {
    std::string out;
    EXPECT_EQ(AppendCsvField(out, c.text), c.nReplaced) << c.expected;
    EXPECT_EQ(out, c.expected);
  }
}

}  // namespace
}  // namespace tallix
