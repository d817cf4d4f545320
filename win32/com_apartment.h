// The calling thread in a single-threaded COM apartment for the owner's
// life, for programs whose shell calls (opening a file or a web address, the
// file dialogs) may go through COM. Leaves only what it entered.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace tallix {

class ComApartment {
 public:
  ComApartment() noexcept : m_hr(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(m_hr)) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT m_hr;
};

}  // namespace tallix
