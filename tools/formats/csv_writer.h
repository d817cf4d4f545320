// Writes comma-separated values as RFC 4180 has them, in UTF-8: a field that
// holds a comma, a quote or a line break, or starts or ends with a space, is
// put in double quotes, with each quote written twice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallix {

// Appends the field and returns how many lone surrogates in it were written
// as U+FFFD (UTF-8 cannot hold them).
size_t AppendCsvField(std::string& out, std::u16string_view text);

// Ends a record: CR LF.
inline void EndCsvRecord(std::string& out) { out += "\r\n"; }

}  // namespace tallix
