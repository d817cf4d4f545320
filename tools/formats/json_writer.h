// The snapshot as one line of JSON, for scripts and widgets:
//   {"header":{"listCount":7,"itemsPerList":10,"charsPerText":40,"expected":true},
//    "lists":[{"title":"Title","items":[{"rank":1,"text":"...","count":3,"cut":false}]},...]}
#pragma once

#include <string>
#include <string_view>

#include "tools/formats/block_snapshot.h"

namespace tallix {

// A JSON string literal (with its quotes) in UTF-8. Quotes, backslashes and
// control characters are escaped; a lone surrogate is kept as a \uXXXX escape
// so that no unit of the text is lost.
std::string JsonString(std::u16string_view text);
// The same, appended to `out`.
void AppendJsonString(std::string& out, std::u16string_view text);

std::string SnapshotToJson(const BlockSnapshot& snapshot);

}  // namespace tallix
