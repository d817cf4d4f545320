#include "tools/formats/csv_reader.h"

#include <gtest/gtest.h>

#include <utility>

#include "tools/formats/csv_writer.h"

namespace tallix {
namespace {

using Records = std::vector<std::pair<size_t, std::vector<std::u16string>>>;

// Every record with the line it starts on; stops at the first error.
Records ReadAll(std::string_view text, std::optional<CsvError>* pError = nullptr) {
  CCsvReader reader(text);
  Records records;
  std::vector<std::u16string> fields;
  while (reader.Next(fields)) records.emplace_back(reader.GetRecordLine(), fields);
  if (pError) *pError = reader.GetError();
  return records;
}

TEST(CsvReader, ReadsQuotedFieldsLineEndsAndSkipsEmptyLines) {
  std::optional<CsvError> error;
  const Records records = ReadAll(
      "\xEF\xBB\xBF"
      "a,b,c\r\n"
      "\"x, y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\n"
      "\n"
      "last,,\"\"\r\n"
      "\xC3\xA9,\xF0\x9F\x8E\xB5",
      &error);
  EXPECT_FALSE(error);
  const Records expected = {
      {1, {u"a", u"b", u"c"}},
      {2, {u"x, y", u"say \"hi\"", u"two\r\nlines"}},
      {5, {u"last", u"", u""}},
      {6, {u"\u00E9", u"\U0001F3B5"}},
  };
  EXPECT_EQ(records, expected);
}

TEST(CsvReader, ReadsBackEveryFieldTheWriterWrites) {
  const std::vector<std::u16string> fields = {u"",       u"plain", u",",  u"\"",     u"\"\"", u"a\"b,c\nd\r\ne",
                                              u" both ", u"\r\n",  u"\n", u"\u00E9,", u"end"};
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) text += ',';
    AppendCsvField(text, fields[i]);
  }
  EndCsvRecord(text);
  std::optional<CsvError> error;
  const Records records = ReadAll(text, &error);
  EXPECT_FALSE(error);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].second, fields);
}

struct ErrorCase {
  const char* pszName;
  std::string_view text;
  size_t nRecordsBefore;
  size_t nLine;
  const char16_t* pszMessagePart;
};

// Each fault stops the reading and names the line it is on.
TEST(CsvReader, NamesTheLineOfEachFault) {
  const ErrorCase cases[] = {
      {"an unterminated quote", "a,b\nc,\"open\nmore\nlines", 1, 2, u"never closed"},
      {"a quote in an unquoted value", "a,b\nc,d\"e\n", 1, 2, u"must be in quotes"},
      {"text after the closing quote", "a\n\"quoted\" tail,b\n", 1, 2, u"closing quote"},
      {"a lone carriage return", "a\rb\n", 0, 1, u"carriage return"},
      {"invalid UTF-8 after a line break in quotes", "a\n\"one\ntwo\xC3\"\n", 1, 3, u"UTF-8"},
      {"invalid UTF-8 in an unquoted value", "ok\nok\n\xFF\n", 2, 3, u"UTF-8"},
  };
  for (const ErrorCase& c : cases) {
    std::optional<CsvError> error;
    EXPECT_EQ(ReadAll(c.text, &error).size(), c.nRecordsBefore) << c.pszName;
    ASSERT_TRUE(error) << c.pszName;
    EXPECT_EQ(error->nLine, c.nLine) << c.pszName;
    EXPECT_NE(error->strMessage.find(c.pszMessagePart), std::u16string::npos) << c.pszName;
  }
}

}  // namespace
}  // namespace tallix
