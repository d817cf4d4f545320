#include "tools/top/top_options.h"

namespace tallix {

const char16_t kTopUsage[] =
    u"Usage: tallix-top [--json] [--watch [--interval SECONDS]] | --version\n"
    u"Shows the play rankings that the Tallix plug-in publishes in the shared block \"TALLIXLIST\".\n"
    u"  --json       print the rankings as JSON (one line per snapshot)\n"
    u"  --watch      redraw whenever the plug-in signals a new snapshot, and when the block\n"
    u"               has changed, checked every SECONDS (default 2); ends when the plug-in shuts down\n"
    u"  --interval   seconds between checks in --watch mode, 1 to 3600\n"
    u"Exit status: 0 shown, 1 no block to read, 2 bad command line, 3 the block's header was unexpected.\n";

namespace {

std::optional<unsigned> ParseSeconds(const std::u16string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + unsigned(c - u'0');
  }
  if (value < 1 || value > 3600) return std::nullopt;
  return value;
}

}  // namespace

std::optional<TopOptions> ParseTopOptions(const std::vector<std::u16string>& args, std::u16string& error) {
  TopOptions options;
  bool bInterval = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    if (arg == u"--json") {
      options.bJson = true;
    } else if (arg == u"--watch") {
      options.bWatch = true;
    } else if (arg == u"--help" || arg == u"-h" || arg == u"/?") {
      options.bHelp = true;
    } else if (arg == u"--version") {
      options.bVersion = true;
    } else if (arg == u"--interval") {
      std::optional<unsigned> seconds = i + 1 < args.size() ? ParseSeconds(args[i + 1]) : std::nullopt;
      if (!seconds) {
        error = u"--interval needs a number of seconds from 1 to 3600";
        return std::nullopt;
      }
      options.nIntervalSeconds = *seconds;
      bInterval = true;
      ++i;
    } else {
      error = u"unknown argument: " + arg;
      return std::nullopt;
    }
  }
  if (bInterval && !options.bWatch) {
    error = u"--interval goes with --watch";
    return std::nullopt;
  }
  return options;
}

}  // namespace tallix
