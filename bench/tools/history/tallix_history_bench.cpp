// The history under Wine: one record of a heavy user's file (200 thousand
// values) that a session changed, tallix-db history --year over a heavy year
// (1,000 sessions of 350 values each), and the watcher while it waits (its
// CPU and memory).
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/win32/bench_clock.h"
#include "bench/win32/heavy_users_file.h"
#include "bench/win32/heavy_year_history.h"
#include "stats/database_file.h"
#include "text/wide_text.h"
#include "tools/counts_file/counts_file_reading.h"
#include "tools/history/history_path.h"
#include "tools/history/history_recording.h"
#include "win32/unique_handle.h"

namespace {

using namespace tallix;
using bench::Now;

constexpr int kRounds = 5;
constexpr int kSessions = bench::kHeavyYearSessions;
constexpr int kValuesPerSession = bench::kHeavyYearValuesPerSession;

void DeleteHistory(const std::wstring& path) {
  ::DeleteFileW(path.c_str());
  ::DeleteFileW((path + L"-journal").c_str());
}

HistoryTicks TicksOf(int year, int month, int day, int hour) {
  SYSTEMTIME time = {};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  FILETIME file;
  ::SystemTimeToFileTime(&time, &file);
  return (static_cast<HistoryTicks>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

// Runs a program with its output to NUL; its exit status, or -1.
long RunQuietly(const std::wstring& commandLine, double& seconds) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  UniqueFileHandle nul(::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0,
                                     nullptr));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = nul.get();
  startup.hStdError = nul.get();
  PROCESS_INFORMATION info = {};
  std::wstring line = commandLine;
  const double start = Now();
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) return -1;
  UniqueHandle process(info.hProcess);
  UniqueHandle thread(info.hThread);
  if (::WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) return -1;
  seconds = Now() - start;
  DWORD code = 0;
  ::GetExitCodeProcess(process.get(), &code);
  return static_cast<long>(code);
}

std::wstring Quoted(const char* pszUnixPath) {
  std::wstring path = L"\"Z:";
  for (const char* p = pszUnixPath; *p; ++p) path += *p == '/' ? L'\\' : wchar_t(*p);
  return path + L"\"";
}

// One record of the heavy file after a session that played 350 of its values.
void OneRecord(const bench::HeavyUsersFile& heavy) {
  const std::wstring history(AsWide(HistoryPathFor(heavy.Database().View())));
  const CSharedString played = heavy.Path(L"played.dat");
  {
    auto pDb = std::make_unique<CPlayDatabase>();
    LoadDatabaseFile(*pDb, heavy.Database());
    int n = 0;
    for (const CountedValue& entry : pDb->m_maps[0]) {
      if (n++ == kValuesPerSession) break;
      pDb->AddPlays(0, entry.strValue, 1);
    }
    CAtomicFileWriter file;
    SaveDatabaseFile(*pDb, played, file);
  }
  const CountsFile startFile = ReadCountsFile(heavy.Database());
  const double record = bench::BestSeconds(kRounds, [&] {
    DeleteHistory(history);
    {
      CHistoryStore store(AsView(history.c_str()), true);
      RecordCounts(store, startFile, 1);
    }
    // What tallix-history --once does after its lock: read the file, open the history, record.
    const double start = Now();
    const CountsFile file = ReadCountsFile(played);
    CHistoryStore store(AsView(history.c_str()), true);
    RecordCounts(store, file, 2);
    return Now() - start;
  });
  std::printf("one record of a %d-value file: %.1f ms (under 1 s)\n", 200000, record * 1e3);
  DeleteHistory(history);
  ::DeleteFileW(AsWide(played));
}

// tallix-db history --year over a heavy year.
void HeavyYear(const bench::HeavyUsersFile& heavy) {
  const std::wstring history(AsWide(HistoryPathFor(heavy.Database().View())));
  DeleteHistory(history);
  {
    CHistoryStore store(AsView(history.c_str()), true);
    CHistoryTransaction transaction(store);
    store.SetStart({TicksOf(2025, 1, 1, 0), 0, std::string()});
    for (int session = 0; session < kSessions; ++session) {
      const HistoryTicks day = TicksOf(2025, 1 + session % 12, 1 + session % 28, 12);
      store.AddRecord(day - 36000000000ull, day, bench::HeavyYearSession(session));
    }
    transaction.Commit();
  }
  const std::wstring command = Quoted(TALLIX_DB_EXE) + L" history --year 2025 " + L"\"" +
                               std::wstring(AsWide(heavy.Database())) + L"\"";
  long status = 0;
  double empty = 0;
  const double query = bench::BestSeconds(kRounds, [&] {
    double seconds = 0;
    status = RunQuietly(command, seconds);
    return seconds;
  });
  // The same program's start alone: --help reads nothing.
  const double start = bench::BestSeconds(kRounds, [&] {
    RunQuietly(Quoted(TALLIX_DB_EXE) + L" history --help", empty);
    return empty;
  });
  // The same sums in this process, without the program's start and output.
  double sum = 0;
  {
    CHistoryStore store(AsView(history.c_str()), false);
    sum = bench::BestSeconds(kRounds, [&] {
      const double begin = Now();
      std::vector<int64_t> ids;
      for (const HistoryRecordInfo& record : store.Records()) ids.push_back(record.nId);
      std::vector<SummedPlays> rows = store.SumPlays(ids, std::nullopt);
      SortPlays(rows);
      return Now() - begin;
    });
  }
  std::printf("tallix-db history --year over %d sessions of %d values: %.1f ms (exit %ld; under 0.5 s); the "
              "program's start %.1f ms, the sums in process %.1f ms\n",
              kSessions, kValuesPerSession, query * 1e3, status, start * 1e3, sum * 1e3);
  DeleteHistory(history);
}

// The watcher, waiting: CPU time over five seconds and its memory.
void WaitingWatcher(const bench::HeavyUsersFile& heavy) {
  const std::wstring history(AsWide(HistoryPathFor(heavy.Database().View())));
  std::wstring line = Quoted(TALLIX_HISTORY_EXE) + L" --watch \"" + std::wstring(AsWide(heavy.Database())) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    std::printf("watcher: could not start\n");
    return;
  }
  UniqueHandle process(info.hProcess);
  UniqueHandle thread(info.hThread);
  ::Sleep(5000);  // its first record (the start) done
  auto cpu = [&] {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(process.get(), &created, &exited, &kernel, &user);
    auto ticks = [](const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return ticks(kernel) + ticks(user);
  };
  const uint64_t before = cpu();
  ::Sleep(5000);
  const uint64_t after = cpu();
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  ::GetProcessMemoryInfo(process.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
  // Wine reports no private bytes (0), and a working set that holds Wine's own
  // libraries: on Windows the private working set is what counts.
  std::printf("watcher waiting: %.1f ms of CPU in 5 s; private bytes %.2f MB, working set %.2f MB (under 4 MB "
              "private)\n",
              static_cast<double>(after - before) / 1e4, static_cast<double>(memory.PrivateUsage) / 1048576.0,
              static_cast<double>(memory.WorkingSetSize) / 1048576.0);
  ::TerminateProcess(process.get(), 0);
  ::WaitForSingleObject(process.get(), 10000);
  DeleteHistory(history);
}

}  // namespace

int main() {
  const bench::HeavyUsersFile heavy(L"tallix_history_bench");
  if (!heavy.IsWritten()) {
    std::printf("could not write %ls\n", AsWide(heavy.Database()));
    return 1;
  }
  OneRecord(heavy);
  HeavyYear(heavy);
  WaitingWatcher(heavy);
  return 0;
}
