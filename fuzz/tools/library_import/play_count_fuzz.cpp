// The play count of a library item on any UTF-16 text: never a crash, and
// the item counts exactly when the text is decimal digits alone with a value
// above 0, with that value up to the greatest count there is.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/library_import/library_counts.h"

namespace {

void Check(bool bCondition) {
  if (!bCondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), pData, text.size() * 2);
  int32_t nPlays = -1;
  const std::optional<tallix::SkipReason> skip = tallix::ParsePlayCount(text, nPlays);

  bool bDigits = !text.empty();
  int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') {
      bDigits = false;
      break;
    }
    value = value * 10 + (c - u'0');
    if (value > INT32_MAX) value = INT32_MAX;
  }
  if (bDigits && value > 0) {
    Check(!skip && nPlays == value);
  } else {
    Check(skip.has_value() && nPlays == 0);
    Check(*skip != tallix::SkipReason::kNoPlays || bDigits);
  }
  return 0;
}
