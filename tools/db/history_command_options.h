// tallix-db history's command line:
//   history [--from DATE] [--to DATE] | [--year YYYY] | [--month YYYY-MM]
//           [--category NAME] [--csv | --json | --sessions] [--output FILE] [DATABASE]
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/history/history_periods.h"

namespace tallix {

struct HistoryCommandOptions {
  Period period;  // the whole history when open
  std::optional<int> category;
  bool bJson = false;
  bool bSessions = false;
  bool bHelp = false;
  std::u16string strOutput;
  std::u16string strDatabase;
  std::u16string strError;  // empty when the command line is sound
};

// `args` follow the word "history".
HistoryCommandOptions ParseHistoryCommand(const std::vector<std::u16string>& args);

extern const char16_t kHistoryUsage[];

}  // namespace tallix
