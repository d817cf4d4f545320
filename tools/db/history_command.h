// tallix-db history: the plays of a period from the History.db beside the
// counts file, or its records (--sessions).
#pragma once

#include <string>
#include <vector>

namespace tallix {

// `args` follow the word "history". Exit status 0 done, 2 a bad command
// line or no history.
int RunHistoryCommand(const std::vector<std::u16string>& args);

}  // namespace tallix
