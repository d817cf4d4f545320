#include <gtest/gtest.h>

#include "tools/db/history_command_options.h"
#include "tools/history_recorder/recorder_options.h"

namespace tallix {
namespace {

struct HistoryLineCase {
  std::vector<std::u16string> args;
  bool bError;
  std::optional<LocalDate> from;
  std::optional<LocalDate> to;
};

TEST(HistoryCommandLine, TakesOnePeriodAndOneFormat) {
  const HistoryLineCase cases[] = {
      {{}, false, std::nullopt, std::nullopt},
      {{u"--from", u"2026-01-01"}, false, LocalDate{2026, 1, 1}, std::nullopt},
      {{u"--from", u"2026-01-01", u"--to", u"2026-01-31"}, false, LocalDate{2026, 1, 1}, LocalDate{2026, 1, 31}},
      {{u"--year", u"2025"}, false, LocalDate{2025, 1, 1}, LocalDate{2025, 12, 31}},
      {{u"--month", u"2024-02"}, false, LocalDate{2024, 2, 1}, LocalDate{2024, 2, 29}},
      {{u"--year", u"2025", u"--from", u"2025-03-01"}, true, {}, {}},
      {{u"--year", u"2025", u"--month", u"2025-03"}, true, {}, {}},
      {{u"--from", u"2026-02-01", u"--to", u"2026-01-01"}, true, {}, {}},
      {{u"--from", u"yesterday"}, true, {}, {}},
      {{u"--to"}, true, {}, {}},
      {{u"--csv", u"--json"}, true, {}, {}},
      {{u"--sessions", u"--json"}, true, {}, {}},
      {{u"--category", u"Colour"}, true, {}, {}},
      {{u"--loud"}, true, {}, {}},
      {{u"a.dat", u"b.dat"}, true, {}, {}},
  };
  for (const HistoryLineCase& c : cases) {
    const HistoryCommandOptions options = ParseHistoryCommand(c.args);
    EXPECT_EQ(!options.strError.empty(), c.bError) << c.args.size();
    if (c.bError) continue;
    EXPECT_EQ(options.period.from, c.from);
    EXPECT_EQ(options.period.to, c.to);
  }
  const HistoryCommandOptions options =
      ParseHistoryCommand({u"--category", u"album title", u"--json", u"--output", u"out.json", u"C:\\x.dat"});
  EXPECT_EQ(options.category, 1);
  EXPECT_TRUE(options.bJson);
  EXPECT_EQ(options.strOutput, u"out.json");
  EXPECT_EQ(options.strDatabase, u"C:\\x.dat");
}

TEST(RecorderCommandLine, IsOneModeWithAnOptionalFile) {
  EXPECT_EQ(ParseRecorderOptions({u"--watch"})->mode, RecorderMode::kWatch);
  EXPECT_EQ(ParseRecorderOptions({u"--once", u"C:\\x.dat"})->strDatabase, u"C:\\x.dat");
  EXPECT_EQ(ParseRecorderOptions({u"--stop"})->mode, RecorderMode::kStop);
  for (const std::vector<std::u16string>& bad : std::vector<std::vector<std::u16string>>{
           {}, {u"--stop", u"C:\\x.dat"}, {u"--watch", u"--once"}, {u"x.dat"}, {u"--once", u"a", u"b"}}) {
    EXPECT_FALSE(ParseRecorderOptions(bad)) << bad.size();
  }
}

}  // namespace
}  // namespace tallix
