// tallix-history's command line:
//   tallix-history --watch [DATABASE] | --once [DATABASE] | --stop
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tallix {

enum class RecorderMode { kWatch, kOnce, kStop };

struct RecorderOptions {
  RecorderMode mode = RecorderMode::kOnce;
  std::u16string strDatabase;  // empty: the user's own counts file
};

// Nothing for a bad command line.
std::optional<RecorderOptions> ParseRecorderOptions(const std::vector<std::u16string>& args);

}  // namespace tallix
