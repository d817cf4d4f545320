// Linked into every Windows test program: at its exit the program waits,
// briefly, until each of its threads has started.
//
// Wine 8's 32-bit build kills the whole process with SIGSEGV when a process
// ends while one of its threads is still starting: the signal that ends that
// thread reaches it before the thread can handle signals, and the handler
// faults. GoogleTest starts such a thread at its first per-thread value (a
// SCOPED_TRACE, say), which watches the test's thread until it ends; a test
// program that ends a few milliseconds later on a loaded machine crashed so
// about once in 400 runs, after all its tests had passed. A thread that has
// run its DLL_THREAD_ATTACH has started in this sense.
#include <windows.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdlib>

#include "win32/unique_handle.h"

namespace {

constexpr int kSlots = 1024;
constexpr ULONGLONG kLongestWaitMs = 10000;

// The ids of the threads that have started and not yet ended (0: free); the
// first thread counts as started with the process.
std::atomic<DWORD> g_started[kSlots];

void NTAPI OnThreadEvent(PVOID, DWORD dwReason, PVOID) {
  const DWORD id = ::GetCurrentThreadId();
  if (dwReason == DLL_THREAD_ATTACH || dwReason == DLL_PROCESS_ATTACH) {
    for (std::atomic<DWORD>& slot : g_started) {
      DWORD free = 0;
      if (slot.compare_exchange_strong(free, id)) return;
    }
  } else if (dwReason == DLL_THREAD_DETACH) {
    for (std::atomic<DWORD>& slot : g_started) {
      DWORD mine = id;
      if (slot.compare_exchange_strong(mine, 0)) return;
    }
  }
}

bool HasStarted(DWORD id) {
  for (const std::atomic<DWORD>& slot : g_started) {
    if (slot.load() == id) return true;
  }
  return false;
}

// True when every other thread of the process has started; also when the
// threads cannot be listed, as nothing is known to wait for then.
bool EveryOtherThreadHasStarted() {
  tallix::UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return true;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  const DWORD process = ::GetCurrentProcessId(), self = ::GetCurrentThreadId();
  for (BOOL more = ::Thread32First(snapshot.get(), &entry); more; more = ::Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == process && entry.th32ThreadID != self && !HasStarted(entry.th32ThreadID)) {
      return false;
    }
  }
  return true;
}

void WaitForStartingThreads() {
  const ULONGLONG start = ::GetTickCount64();
  while (!EveryOtherThreadHasStarted() && ::GetTickCount64() - start < kLongestWaitMs) ::Sleep(1);
}

[[maybe_unused]] const int g_registered = std::atexit(WaitForStartingThreads);

}  // namespace

// The loader calls the callbacks of this section for each thread that starts
// or ends (the C runtime's TLS directory lists them).
extern "C" __attribute__((section(".CRT$XLT"), used)) const PIMAGE_TLS_CALLBACK tallix_thread_event = OnThreadEvent;
