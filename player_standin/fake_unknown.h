// CFakeUnknown: the bookkeeping every object of the fake player shares. Its
// reference count deletes the object at zero and is plain, not interlocked:
// the plug-in reaches the fakes from the test's one thread. Its call log is
// what a test compares with the calls it expects the plug-in to make.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tallix {

// Interfaces are the COM interfaces the fake implements; AddRef and Release
// here answer for all of them. QueryInterface stays with each fake.
template <typename... Interfaces>
class CFakeUnknown : public Interfaces... {
 public:
  LONG RefCount() const { return m_nRef; }
  const std::vector<std::wstring>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }
  // Runs inside each call once it is recorded, given its log entry: what a
  // player does from inside its own code, such as letting the plug-in go.
  void SetCallHook(std::function<void(const std::wstring&)> hook) { m_hook = std::move(hook); }
  // Runs when the last reference goes, before the object is deleted: what
  // the releasing thread's state is then (its COM apartment, say).
  void SetFinalReleaseHook(std::function<void()> hook) { m_finalReleaseHook = std::move(hook); }

  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRef; }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG nCount = --m_nRef;
    if (nCount == 0) {
      if (m_finalReleaseHook) m_finalReleaseHook();
      delete this;
    }
    return nCount;
  }

 protected:
  CFakeUnknown() = default;
  virtual ~CFakeUnknown() = default;
  CFakeUnknown(const CFakeUnknown&) = delete;
  CFakeUnknown& operator=(const CFakeUnknown&) = delete;

  void RecordCall(std::wstring call) {
    m_calls.push_back(std::move(call));
    if (m_hook) m_hook(m_calls.back());
  }

 private:
  LONG m_nRef = 0;
  std::vector<std::wstring> m_calls;
  std::function<void(const std::wstring&)> m_hook;
  std::function<void()> m_finalReleaseHook;
};

}  // namespace tallix
