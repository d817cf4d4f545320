#include "tests/tools/testing/child_process.h"

#include <vector>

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

// A process's attribute list, deleted with its owner.
class ProcThreadAttributes {
 public:
  ProcThreadAttributes() = default;
  ProcThreadAttributes(const ProcThreadAttributes&) = delete;
  ProcThreadAttributes& operator=(const ProcThreadAttributes&) = delete;
  ~ProcThreadAttributes() {
    if (m_bInitialised) ::DeleteProcThreadAttributeList(get());
  }

  bool Init(DWORD dwCount) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, dwCount, 0, &size);
    m_buffer.resize(size);
    m_bInitialised = size != 0 && ::InitializeProcThreadAttributeList(get(), dwCount, 0, &size);
    return m_bInitialised;
  }
  LPPROC_THREAD_ATTRIBUTE_LIST get() noexcept {
    return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_buffer.data());
  }

 private:
  std::vector<unsigned char> m_buffer;
  bool m_bInitialised = false;
};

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
  // The child inherits its three standard handles and nothing else of the
  // test's: a handle such as ctest's output pipe, held by a process the child
  // leaves running, would keep whoever waits on it waiting.
  HANDLE inherited[] = {nul.get(), outWrite.get(), errWrite.get()};
  ProcThreadAttributes attributes;
  if (!attributes.Init(1) ||
      !::UpdateProcThreadAttribute(attributes.get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                   sizeof inherited, nullptr, nullptr)) {
    return false;
  }
  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = nul.get();
  si.StartupInfo.hStdOutput = outWrite.get();
  si.StartupInfo.hStdError = errWrite.get();
  si.lpAttributeList = attributes.get();
  std::wstring commandLine = L"\"" + exe + L"\" " + args;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT,
                        nullptr, nullptr, &si.StartupInfo, &pi)) {
    return false;
  }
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
  if (!child.Start(exe, args)) {
    ProcessResult result;
    result.strErr = "the test could not start " + std::string(exe.begin(), exe.end()) + " (error " +
                    std::to_string(::GetLastError()) + ")";
    return result;
  }
  return child.Wait(dwTimeoutMs);
}

}  // namespace tallix::test
