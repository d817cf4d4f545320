// tallix-db on a heavy user's database file (200 thousand records) under
// Wine, in one process: export to a CSV file and import of that file, each
// through the same steps as the tool, against the plug-in's own load and save
// of the same database file; and the listening report against the export.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/win32/bench_clock.h"
#include "bench/win32/heavy_users_file.h"
#include "stats/database_file.h"
#include "text/wide_text.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/counts_file/counts_file_writing.h"
#include "tools/counts_file/database_export.h"
#include "tools/counts_file/report_source.h"
#include "tools/counts_file/whole_file.h"
#include "tools/formats/counts_csv.h"
#include "tools/report/html_report.h"

namespace {

using namespace tallix;
using bench::Now;

constexpr int kRounds = 11;

template <typename Work>
double BestSeconds(Work&& work) {
  return bench::BestSeconds(kRounds, work);
}

}  // namespace

int main() {
  const bench::HeavyUsersFile heavy(L"tallix_db_bench");
  if (!heavy.IsWritten()) {
    std::printf("could not write %ls\n", AsWide(heavy.Database()));
    return 1;
  }
  const CSharedString& database = heavy.Database();
  const CSharedString csv = heavy.Path(L"counts.csv");
  const CSharedString imported = heavy.Path(L"imported.dat");
  const CSharedString page = heavy.Path(L"report.html");

  const double load = heavy.PluginLoadSeconds(kRounds);
  auto pLoaded = std::make_unique<CPlayDatabase>();
  LoadDatabaseFile(*pLoaded, database);
  const double save = BestSeconds([&] {
    pLoaded->m_bDirty = true;
    const double start = Now();
    CAtomicFileWriter file;
    SaveDatabaseFile(*pLoaded, database, file);
    return Now() - start;
  });
  pLoaded.reset();

  // export --csv --output: load, order and write every value, replace the file.
  size_t csvBytes = 0;
  const double exportCsv = BestSeconds([&] {
    const double start = Now();
    const auto pFile = std::make_unique<CountsFile>(ReadCountsFile(database));
    ExportRequest request;
    request.bToFile = true;
    const ExportBytes exported = ExportCounts(*pFile, request);
    WriteWholeFile(csv, exported.strBytes);
    csvBytes = exported.strBytes.size();
    return Now() - start;
  });

  // import --replace: read and check the CSV, build the store, replace the file after the last checks.
  const double import = BestSeconds([&] {
    const double start = Now();
    auto pDb = std::make_unique<CPlayDatabase>();
    const std::optional<std::string> text = ReadWholeFile(csv);
    if (!text || CsvToCounts(*text, *pDb)) return 1e9;
    ReplaceCountsFile(ReadCountsFile(imported), *pDb);
    return Now() - start;
  });

  // report: load, the first values of each category as bars and rows, replace the page.
  size_t pageBytes = 0;
  const double report = BestSeconds([&] {
    const double start = Now();
    const auto pFile = std::make_unique<CountsFile>(ReadCountsFile(database));
    const ReportSource source = FileReportSource(*pFile, {2026, 12, 24, 12, 0});
    const std::string html = HtmlReport(pFile->db, source, kDefaultReportBars);
    WriteWholeFile(page, html);
    pageBytes = html.size();
    return Now() - start;
  });

  std::printf("plug-in: load %.1f ms, save %.1f ms, both %.1f ms\n", load * 1e3, save * 1e3, (load + save) * 1e3);
  std::printf("export --csv %.1f ms (%zu bytes of CSV): %.2f x load, %.2f x load and save\n", exportCsv * 1e3,
              csvBytes, exportCsv / load, exportCsv / (load + save));
  std::printf("import %.1f ms: %.2f x save, %.2f x load and save\n", import * 1e3, import / save,
              import / (load + save));

  std::printf("report %.1f ms (%zu bytes of HTML): %.2f x export --csv\n", report * 1e3, pageBytes,
              report / exportCsv);

  for (const CSharedString* pPath : {&csv, &imported, &page}) ::DeleteFileW(AsWide(*pPath));
  return 0;
}
