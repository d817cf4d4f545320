// Runs a program of the build as a child process with its standard output and
// error captured, the way a script would run it.
#pragma once

#include <windows.h>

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
  DWORD dwExitCode = 0;
  std::string strOut;  // bytes as written
  std::string strErr;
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
  ProcessResult Wait(DWORD dwTimeoutMs = 30000);

 private:
  UniqueHandle m_process;
  UniqueHandle m_outRead;
  UniqueHandle m_errRead;
  std::thread m_outReader;
  std::thread m_errReader;
  std::mutex m_outputLock;  // the readers append while the test looks
  ProcessResult m_result;
  bool m_bOutputEnded = false;  // the child's standard output is closed
};

ProcessResult RunProcess(const std::wstring& exe, const std::wstring& args, DWORD dwTimeoutMs = 30000);

}  // namespace tallix::test
