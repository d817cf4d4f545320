// The command line of tallix-top.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tallix {

struct TopOptions {
  bool bJson = false;
  bool bWatch = false;
  bool bHelp = false;
  bool bVersion = false;
  unsigned nIntervalSeconds = 2;  // --watch redraws at least this often when the block changed
};

// The options, or nothing with `error` set to what was wrong.
std::optional<TopOptions> ParseTopOptions(const std::vector<std::u16string>& args, std::u16string& error);

extern const char16_t kTopUsage[];

}  // namespace tallix
