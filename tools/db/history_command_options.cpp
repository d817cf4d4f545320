#include "tools/db/history_command_options.h"

#include "tools/formats/category_names.h"

namespace tallix {

const char16_t kHistoryUsage[] =
    u"Usage: tallix-db history [--from DATE] [--to DATE] | [--year YYYY] | [--month YYYY-MM]\n"
    u"                         [--category NAME] [--csv | --json | --sessions] [--output FILE] [DATABASE]\n"
    u"Writes the plays each value gained in the records of the history whose save falls in the\n"
    u"period (local dates, both days included; the whole history by default).\n"
    u"  --csv            CSV in UTF-8 (the default): category,value,plays\n"
    u"  --json           one JSON object with the history's start and the plays\n"
    u"  --sessions       one row per record: from,to,plays (items played)\n"
    u"  --category NAME  only this category\n"
    u"  --output FILE    write to FILE instead of standard output\n"
    u"Exit status: 0 done (also without plays in the period), 2 a bad command line or no history.\n";

namespace {

bool TakesValue(std::u16string_view option) {
  return option == u"--from" || option == u"--to" || option == u"--year" || option == u"--month" ||
         option == u"--category" || option == u"--output";
}

}  // namespace

HistoryCommandOptions ParseHistoryCommand(const std::vector<std::u16string>& args) {
  HistoryCommandOptions options;
  bool bRange = false;
  bool bYearOrMonth = false;
  bool bCsv = false;
  auto fail = [&](std::u16string message) {
    if (options.strError.empty()) options.strError = std::move(message);
  };
  for (size_t i = 0; i < args.size() && options.strError.empty(); ++i) {
    const std::u16string& arg = args[i];
    if (TakesValue(arg)) {
      if (i + 1 >= args.size()) {
        fail(arg + u" needs a value");
        break;
      }
      const std::u16string& value = args[++i];
      if (arg == u"--from" || arg == u"--to") {
        const std::optional<LocalDate> date = ParseDate(value);
        if (!date) fail(arg + u" takes a date YYYY-MM-DD: " + value);
        else if (arg == u"--from") options.period.from = date;
        else options.period.to = date;
        bRange = true;
      } else if (arg == u"--year") {
        const std::optional<int> year = ParseYear(value);
        if (!year || bYearOrMonth) fail(u"--year takes a year YYYY, once: " + value);
        else options.period = YearPeriod(*year);
        bYearOrMonth = true;
      } else if (arg == u"--month") {
        const std::optional<LocalDate> month = ParseMonth(value);
        if (!month || bYearOrMonth) fail(u"--month takes a month YYYY-MM, once: " + value);
        else options.period = MonthPeriod(month->nYear, month->nMonth);
        bYearOrMonth = true;
      } else if (arg == u"--category") {
        options.category = FindCategory(value);
        if (!options.category) fail(u"no category " + value + u" (" + CategoryNameList() + u")");
      } else {
        options.strOutput = value;
      }
    } else if (arg == u"--csv") {
      bCsv = true;
    } else if (arg == u"--json") {
      options.bJson = true;
    } else if (arg == u"--sessions") {
      options.bSessions = true;
    } else if (arg == u"--help") {
      options.bHelp = true;
    } else if (!arg.empty() && arg[0] == u'-') {
      fail(u"unknown option " + arg);
    } else if (options.strDatabase.empty()) {
      options.strDatabase = arg;
    } else {
      fail(u"one database file only: " + arg);
    }
  }
  if (bRange && bYearOrMonth) fail(u"--from and --to go without --year and --month");
  if (options.period.from && options.period.to && *options.period.to < *options.period.from) {
    fail(u"--to comes before --from");
  }
  if (int(bCsv) + int(options.bJson) + int(options.bSessions) > 1) fail(u"one of --csv, --json and --sessions");
  return options;
}

}  // namespace tallix
