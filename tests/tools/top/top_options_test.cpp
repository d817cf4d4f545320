#include "tools/top/top_options.h"

#include <gtest/gtest.h>

namespace tallix {
namespace {

struct OptionsCase {
  const char* name;
  std::vector<std::u16string> args;
  bool bValid;
  bool bJson;
  bool bWatch;
  unsigned nInterval;
};

class TopOptionsParse : public testing::TestWithParam<OptionsCase> {};

TEST_P(TopOptionsParse, AcceptsOnlyWellFormedCommandLines) {
  const OptionsCase& c = GetParam();
  std::u16string error;
  const std::optional<TopOptions> options = ParseTopOptions(c.args, error);
  ASSERT_EQ(options.has_value(), c.bValid);
  if (!c.bValid) {
    EXPECT_FALSE(error.empty());
    return;
  }
  EXPECT_EQ(options->bJson, c.bJson);
  EXPECT_EQ(options->bWatch, c.bWatch);
  EXPECT_EQ(options->nIntervalSeconds, c.nInterval);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, TopOptionsParse,
    testing::Values(OptionsCase{"None", {}, true, false, false, 2},
                    OptionsCase{"Json", {u"--json"}, true, true, false, 2},
                    OptionsCase{"WatchJson", {u"--watch", u"--json"}, true, true, true, 2},
                    OptionsCase{"WatchInterval", {u"--watch", u"--interval", u"5"}, true, false, true, 5},
                    OptionsCase{"IntervalWithoutWatch", {u"--interval", u"5"}, false, false, false, 0},
                    OptionsCase{"IntervalMissing", {u"--watch", u"--interval"}, false, false, false, 0},
                    OptionsCase{"IntervalZero", {u"--watch", u"--interval", u"0"}, false, false, false, 0},
                    OptionsCase{"IntervalTooLong", {u"--watch", u"--interval", u"3601"}, false, false, false, 0},
                    OptionsCase{"IntervalNotANumber", {u"--watch", u"--interval", u"2s"}, false, false, false, 0},
                    OptionsCase{"Unknown", {u"--top"}, false, false, false, 0}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return info.param.name; });

TEST(TopOptions, VersionAndHelpAreOptionsOfTheirOwn) {
  std::u16string error;
  const std::optional<TopOptions> version = ParseTopOptions({u"--version"}, error);
  ASSERT_TRUE(version.has_value());
  EXPECT_TRUE(version->bVersion);
  EXPECT_FALSE(version->bHelp);
  const std::optional<TopOptions> help = ParseTopOptions({u"--help"}, error);
  ASSERT_TRUE(help.has_value());
  EXPECT_TRUE(help->bHelp);
  EXPECT_FALSE(help->bVersion);
  EXPECT_FALSE(ParseTopOptions({u"-v"}, error).has_value());
}

}  // namespace
}  // namespace tallix
