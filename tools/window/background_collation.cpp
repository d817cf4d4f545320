#include "tools/window/background_collation.h"

#include <new>

namespace tallix {

void CBackgroundCollation::Start(const CPlayDatabase& db, int first, const IValueCollator& collator, HWND hNotify,
                                 UINT nDone) {
  Cancel();
  m_pDb = &db;
  m_pCollator = &collator;
  m_nFirst = first;
  m_hNotify = hNotify;
  m_nDone = nDone;
  ++m_nRun;
  m_bStop = false;
  m_bFailed = false;
  for (std::vector<CollationPlace>& places : m_collations) places.clear();
  // Without a thread, a sort makes the order when it needs it.
  m_thread.reset(::CreateThread(nullptr, 0, Run, this, 0, nullptr));
}

DWORD WINAPI CBackgroundCollation::Run(void* pThis) {
  auto& self = *static_cast<CBackgroundCollation*>(pThis);
  try {
    for (int i = 0; i < kCategoryCount && !self.m_bStop; ++i) {
      const int category = (self.m_nFirst + i) % kCategoryCount;
      self.m_collations[static_cast<size_t>(category)] =
          CollateValues(self.m_pDb->m_maps[static_cast<size_t>(category)], *self.m_pCollator);
    }
  } catch (const std::bad_alloc&) {
    self.m_bFailed = true;
  }
  if (!self.m_bStop) ::PostMessageW(self.m_hNotify, self.m_nDone, self.m_nRun, 0);
  return 0;
}

std::optional<Collations> CBackgroundCollation::Finish() {
  if (!m_thread) return std::nullopt;
  ::WaitForSingleObject(m_thread.get(), INFINITE);
  m_thread.reset();
  if (m_bFailed || m_bStop) return std::nullopt;
  return std::move(m_collations);
}

void CBackgroundCollation::Cancel() {
  if (!m_thread) return;
  m_bStop = true;
  ::WaitForSingleObject(m_thread.get(), INFINITE);
  m_thread.reset();
}

}  // namespace tallix
