// Where the history lives: History.db in the counts file's folder.
#pragma once

#include <string>
#include <string_view>

namespace tallix {

std::u16string HistoryPathFor(std::u16string_view countsPath);

}  // namespace tallix
