// CSV files that import must refuse, each with the line its message names:
// shared by the tests of the reader in process and of tallix-db itself.
#pragma once

#include <string>

namespace tallix::test {

struct BadCountsCsv {
  const char* pszName;
  std::string text;
  size_t nLine;
  const char16_t* pszMessagePart;
};

inline const BadCountsCsv kBadCountsCsv[] = {
    {"an empty file", "", 1, u"empty"},
    {"no header", "Title,1,Song,3\r\n", 1, u"header"},
    {"three fields", "category,rank,value,plays\r\nTitle,,Song,3\r\nTitle,Other,4\r\n", 3, u"3 fields"},
    {"five fields", "category,rank,value,plays\r\nTitle,,\"a,b\",3,\r\n", 2, u"5 fields"},
    {"unknown category", "category,rank,value,plays\r\nTitle,,Song,3\r\nMood,,Calm,2\r\n", 3, u"Album Artist"},
    {"plays zero", "category,rank,value,plays\r\nGenre,,Folk,0\r\n", 2, u"whole number"},
    {"plays negative", "category,rank,value,plays\r\nGenre,,Folk,-2\r\n", 2, u"whole number"},
    {"plays too many", "category,rank,value,plays\r\nGenre,,Folk,2147483648\r\n", 2, u"2147483647"},
    {"plays not whole", "category,rank,value,plays\r\nGenre,,Folk,1.5\r\n", 2, u"whole number"},
    {"plays empty", "category,rank,value,plays\r\nGenre,,Folk,\r\n", 2, u"whole number"},
    {"plays with a space", "category,rank,value,plays\r\nGenre,,Folk, 3\r\n", 2, u"whole number"},
    {"invalid UTF-8", "category,rank,value,plays\r\nGenre,,Folk,1\r\nGenre,,Caf\xE9,1\r\n", 3, u"UTF-8"},
    {"unterminated quote", "category,rank,value,plays\r\nGenre,,Folk,1\r\nTitle,,\"Open,3\r\nTitle,,x,1\r\n", 3,
     u"never closed"},
    {"empty value", "category,rank,value,plays\r\nArtist,,,4\r\n", 2, u"empty"},
    // The file ends a text at its first NUL: the value would load cut short.
    {"a NUL in the value", std::string("category,rank,value,plays\r\nTitle,,a") + '\0' + "b,1\r\n", 2, u"NUL"},
    {"value too long", "category,rank,value,plays\r\nArtist,," + std::string(257, 'x') + ",4\r\n", 2, u"257"},
    {"the same value twice", "category,rank,value,plays\r\nArtist,,ABBA,2\r\nTitle,,abba,1\r\nArtist,,abba,1\r\n", 4,
     u"line 2"},
};

}  // namespace tallix::test
