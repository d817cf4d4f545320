#include "tests/player/process_handle_count.h"

#include <winternl.h>

#include <vector>

namespace tallix {
namespace {

constexpr ULONG kSystemHandleInformation = 16;
constexpr NTSTATUS kStatusInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

struct SystemHandleEntry {
  ULONG nProcessId;
  UCHAR nObjectType;
  UCHAR nFlags;
  USHORT nHandle;
  PVOID pObject;
  ACCESS_MASK access;
};

struct SystemHandleList {
  ULONG nCount;
  SystemHandleEntry entries[1];
};

using QuerySystemInformationFn = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);

// The system's list of open handles, counted for this process.
DWORD CountFromSystemHandleList() {
  auto pfnQuery = reinterpret_cast<QuerySystemInformationFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!pfnQuery) return 0;
  std::vector<unsigned char> buffer(1 << 16);
  NTSTATUS status;
  ULONG nLength = 0;
  while ((status = pfnQuery(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                            &nLength)) == kStatusInfoLengthMismatch) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) return 0;
  const auto* pList = reinterpret_cast<const SystemHandleList*>(buffer.data());
  const DWORD nProcessId = ::GetCurrentProcessId();
  DWORD nHandles = 0;
  for (ULONG i = 0; i < pList->nCount; ++i) {
    if (pList->entries[i].nProcessId == nProcessId) ++nHandles;
  }
  return nHandles;
}

}  // namespace

DWORD CountProcessHandles() {
  DWORD nHandles = 0;
  // Wine answers GetProcessHandleCount with 0; its system handle list is right.
  if (::GetProcessHandleCount(::GetCurrentProcess(), &nHandles) && nHandles != 0) return nHandles;
  return CountFromSystemHandleList();
}

}  // namespace tallix
