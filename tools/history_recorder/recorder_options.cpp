#include "tools/history_recorder/recorder_options.h"

namespace tallix {

std::optional<RecorderOptions> ParseRecorderOptions(const std::vector<std::u16string>& args) {
  if (args.empty() || args.size() > 2) return std::nullopt;
  RecorderOptions options;
  if (args[0] == u"--watch") {
    options.mode = RecorderMode::kWatch;
  } else if (args[0] == u"--once") {
    options.mode = RecorderMode::kOnce;
  } else if (args[0] == u"--stop" && args.size() == 1) {
    options.mode = RecorderMode::kStop;
  } else {
    return std::nullopt;
  }
  if (args.size() == 2) {
    if (args[1].empty() || args[1][0] == u'-') return std::nullopt;
    options.strDatabase = args[1];
  }
  return options;
}

}  // namespace tallix
