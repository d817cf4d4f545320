// Runs a program of the build as a child process with its standard output and
// error captured, the way a script would run it.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "win32/unique_handle.h"

namespace tallix::test {

// A path of the build tree (a Unix path under Wine) as a Windows path.
std::wstring BuildPath(const char* pszUnixPath);

struct ProcessResult {
  bool bStarted = false;
  bool bTimedOut = false;
  // A child that never started has no exit status: this one, which no test
  // expects, so that a start that failed is never read as a success.
  DWORD dwExitCode = kNotStarted;
  static constexpr DWORD kNotStarted = 0xFFFFFFFE;
  std::string strOut;  // bytes as written
  std::string strErr;
  // The child had ended, but a process it started still held its output
  // open: what it wrote in the meantime is read, what comes later is not.
  bool bOutputHeldOpen = false;
};

// How a wait for a child's output ended. A child that has ended writes no
// more, so waiting longer for it would only delay the failure.
enum class OutputWait { kSeen, kChildEnded, kTimedOut };
std::ostream& operator<<(std::ostream& out, OutputWait wait);

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool Start(const std::wstring& exe, const std::wstring& args);
  // Waits until the child's standard output holds `text`, until the child
  // has ended without writing it, or for at most the timeout.
  OutputWait WaitForOutput(std::string_view text, DWORD dwTimeoutMs = 30000);
  // Waits for the end; a child still running after the timeout is ended.
  // Never waits for longer than that and a second for the child's output.
  ProcessResult Wait(DWORD dwTimeoutMs = 30000);

 private:
  UniqueHandle m_process;
  UniqueHandle m_outRead;
  UniqueHandle m_errRead;
  std::thread m_outReader;
  std::thread m_errReader;
  std::mutex m_outputLock;  // the readers append while the test looks
  ProcessResult m_result;
  bool m_bOutputEnded = false;  // the reading of the child's standard output has ended
  bool m_bErrorEnded = false;   // the same for its standard error
  std::atomic<bool> m_bStopReading{false};
};

ProcessResult RunProcess(const std::wstring& exe, const std::wstring& args, DWORD dwTimeoutMs = 30000);

}  // namespace tallix::test
