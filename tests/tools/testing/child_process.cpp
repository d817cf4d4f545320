#include "tests/tools/testing/child_process.h"

namespace tallix::test {

namespace {

// Reads the pipe to its end, or until `*pbStop` is set and nothing waits in
// it (a process that the child started may hold the pipe open long after the
// child's end); then sets `*pbEnded`. Peeking first, a read never blocks.
void ReadAll(HANDLE hPipe, std::string* pOut, std::mutex* pLock, bool* pbEnded, const std::atomic<bool>* pbStop) {
  char buffer[4096];
  for (;;) {
    DWORD dwAvailable = 0;
    if (!::PeekNamedPipe(hPipe, nullptr, 0, nullptr, &dwAvailable, nullptr)) break;  // every writer has gone
    if (dwAvailable == 0) {
      if (pbStop->load()) break;
      ::Sleep(5);
      continue;
    }
    DWORD dwRead = 0;
    if (!::ReadFile(hPipe, buffer, dwAvailable < sizeof buffer ? dwAvailable : sizeof buffer, &dwRead, nullptr) ||
        !dwRead) {
      break;
    }
    std::lock_guard<std::mutex> lock(*pLock);
    pOut->append(buffer, dwRead);
  }
  std::lock_guard<std::mutex> lock(*pLock);
  *pbEnded = true;
}

// What a child may still have in the pipe when it ends is read within this
// time, also when a process it started holds the pipe open.
constexpr ULONGLONG kDrainAfterEndMs = 1000;

bool MakePipe(UniqueHandle& readEnd, UniqueHandle& writeEnd) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE hRead = nullptr, hWrite = nullptr;
  if (!::CreatePipe(&hRead, &hWrite, &sa, 0)) return false;
  readEnd.reset(hRead);
  writeEnd.reset(hWrite);
  // Only the child's end is inherited.
  return ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, OutputWait wait) {
  switch (wait) {
    case OutputWait::kSeen:
      return out << "seen";
    case OutputWait::kChildEnded:
      return out << "the child ended without writing it";
    case OutputWait::kTimedOut:
      return out << "timed out";
  }
  return out << "?";
}

std::wstring BuildPath(const char* pszUnixPath) {
  std::wstring path = L"Z:";
  for (const char* p = pszUnixPath; *p; ++p) path += *p == '/' ? L'\\' : wchar_t(*p);
  return path;
}

ChildProcess::~ChildProcess() {
  if (m_process) Wait(0);
}

bool ChildProcess::Start(const std::wstring& exe, const std::wstring& args) {
  UniqueHandle outWrite, errWrite;
  if (!MakePipe(m_outRead, outWrite) || !MakePipe(m_errRead, errWrite)) return false;
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  UniqueFileHandle nul(
      ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = nul.get();
  si.hStdOutput = outWrite.get();
  si.hStdError = errWrite.get();
  std::wstring commandLine = L"\"" + exe + L"\" " + args;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
    return false;
  UniqueHandle thread(pi.hThread);
  m_process.reset(pi.hProcess);
  m_result = {};
  m_result.bStarted = true;
  m_bOutputEnded = m_bErrorEnded = false;
  m_bStopReading = false;
  // The child holds the write ends now; the readers end when it does.
  outWrite.reset();
  errWrite.reset();
  m_outReader = std::thread(ReadAll, m_outRead.get(), &m_result.strOut, &m_outputLock, &m_bOutputEnded, &m_bStopReading);
  m_errReader = std::thread(ReadAll, m_errRead.get(), &m_result.strErr, &m_outputLock, &m_bErrorEnded, &m_bStopReading);
  return true;
}

OutputWait ChildProcess::WaitForOutput(std::string_view text, DWORD dwTimeoutMs) {
  const ULONGLONG start = ::GetTickCount64();
  ULONGLONG endedAt = 0;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(m_outputLock);
      if (m_result.strOut.find(text) != std::string::npos) return OutputWait::kSeen;
      if (m_bOutputEnded) return OutputWait::kChildEnded;
    }
    const ULONGLONG now = ::GetTickCount64();
    if (!endedAt && (!m_process || ::WaitForSingleObject(m_process.get(), 0) == WAIT_OBJECT_0)) endedAt = now;
    if (endedAt && now - endedAt > kDrainAfterEndMs) return OutputWait::kChildEnded;
    if (now - start > dwTimeoutMs) return OutputWait::kTimedOut;
    ::Sleep(20);
  }
}

ProcessResult ChildProcess::Wait(DWORD dwTimeoutMs) {
  if (!m_process) return m_result;
  if (::WaitForSingleObject(m_process.get(), dwTimeoutMs) != WAIT_OBJECT_0) {
    m_result.bTimedOut = true;
    ::TerminateProcess(m_process.get(), 255);
    ::WaitForSingleObject(m_process.get(), INFINITE);
  }
  ::GetExitCodeProcess(m_process.get(), &m_result.dwExitCode);
  // Its last words are read; a pipe that another process still holds ends
  // the reading after the same time as in WaitForOutput.
  const ULONGLONG endedAt = ::GetTickCount64();
  auto drained = [&] {
    std::lock_guard<std::mutex> lock(m_outputLock);
    return m_bOutputEnded && m_bErrorEnded;
  };
  while (!drained() && ::GetTickCount64() - endedAt <= kDrainAfterEndMs) ::Sleep(10);
  m_result.bOutputHeldOpen = !drained();
  m_bStopReading = true;
  m_outReader.join();
  m_errReader.join();
  m_process.reset();
  m_outRead.reset();
  m_errRead.reset();
  return m_result;
}

ProcessResult RunProcess(const std::wstring& exe, const std::wstring& args, DWORD dwTimeoutMs) {
  ChildProcess child;
  if (!child.Start(exe, args)) return {};
  return child.Wait(dwTimeoutMs);
}

}  // namespace tallix::test
