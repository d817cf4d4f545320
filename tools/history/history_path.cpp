#include "tools/history/history_path.h"

namespace tallix {

std::u16string HistoryPathFor(std::u16string_view countsPath) {
  const size_t slash = countsPath.find_last_of(u"\\/");
  std::u16string path(slash == std::u16string_view::npos ? std::u16string_view() : countsPath.substr(0, slash + 1));
  path += u"History.db";
  return path;
}

}  // namespace tallix
