#include "module/class_table.h"

#include <optional>

namespace tallix {
namespace {

class CriticalSection {
 public:
  CriticalSection() noexcept { ::InitializeCriticalSection(&m_section); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;
  ~CriticalSection() { ::DeleteCriticalSection(&m_section); }

  void Lock() noexcept { ::EnterCriticalSection(&m_section); }
  void Unlock() noexcept { ::LeaveCriticalSection(&m_section); }

 private:
  CRITICAL_SECTION m_section;
};

class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CriticalSection& section) noexcept : m_section(section) { m_section.Lock(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;
  ~CriticalSectionLock() { m_section.Unlock(); }

 private:
  CriticalSection& m_section;
};

std::span<ClassTableEntry> g_entries;
std::optional<CriticalSection> g_classTableLock;

ClassTableEntry* FindEntry(REFCLSID rclsid) noexcept {
  for (ClassTableEntry& entry : g_entries) {
    if (::IsEqualCLSID(rclsid, *entry.pclsid)) return &entry;
  }
  return nullptr;
}

// Checks again inside the lock, so that concurrent first requests make one
// factory.
HRESULT GetOrCreateFactory(ClassTableEntry& entry, IClassFactory** ppFactory) noexcept {
  *ppFactory = entry.cachedFactory.Get();
  if (*ppFactory) return S_OK;
  if (!g_classTableLock) return E_UNEXPECTED;
  CriticalSectionLock lock(*g_classTableLock);
  HRESULT hr = S_OK;
  if (!entry.cachedFactory.Get()) {
    IClassFactory* pFactory = nullptr;
    hr = entry.pfnCreateClassFactory(entry.pfnCreateInstance, &pFactory);
    if (SUCCEEDED(hr)) entry.cachedFactory.Set(pFactory);
  }
  *ppFactory = entry.cachedFactory.Get();
  if (SUCCEEDED(hr) && !*ppFactory) hr = E_UNEXPECTED;
  return hr;
}

}  // namespace

void InitClassTable(std::span<ClassTableEntry> entries) noexcept {
  g_classTableLock.emplace();
  g_entries = entries;
  for (ClassTableEntry& entry : g_entries) {
    if (entry.pfnObjectMain) entry.pfnObjectMain(true);
  }
}

void TermClassTable() noexcept {
  for (ClassTableEntry& entry : g_entries) {
    entry.cachedFactory.Release();
    if (entry.pfnObjectMain) entry.pfnObjectMain(false);
  }
  g_entries = {};
  g_classTableLock.reset();
}

HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) noexcept {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ClassTableEntry* pEntry = FindEntry(rclsid);
  HRESULT hr = pEntry ? S_OK : CLASS_E_CLASSNOTAVAILABLE;
  IClassFactory* pFactory = nullptr;
  if (SUCCEEDED(hr)) hr = GetOrCreateFactory(*pEntry, &pFactory);
  if (SUCCEEDED(hr)) hr = pFactory->QueryInterface(riid, ppv);
  return hr;
}

HRESULT UpdateRegistryOfClasses(bool bRegister) noexcept {
  HRESULT hr = S_OK;
  for (size_t i = 0; SUCCEEDED(hr) && i < g_entries.size(); ++i) {
    hr = g_entries[i].pfnUpdateRegistry(bRegister);
  }
  return hr;
}

}  // namespace tallix
