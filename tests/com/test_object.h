// A small COM class built on the framework stand-in, with two interfaces of
// its own, that records its lifecycle so tests can check the order of steps.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <string>
#include <vector>

#include "com/co_class.h"
#include "com/object_root.h"

struct ITestFirst : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE First() = 0;
};
struct ITestSecond : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Second() = 0;
};
__CRT_UUID_DECL(ITestFirst, 0x1b0b6f41, 0x2f0e, 0x4b61, 0x9a, 0x5e, 0x11, 0x22, 0x33, 0x44, 0x55, 0x01)
__CRT_UUID_DECL(ITestSecond, 0x1b0b6f41, 0x2f0e, 0x4b61, 0x9a, 0x5e, 0x11, 0x22, 0x33, 0x44, 0x55, 0x02)

namespace tallix::test {

inline constexpr CLSID kTestClsid = {0x1b0b6f41, 0x2f0e, 0x4b61, {0x9a, 0x5e, 0x11, 0x22, 0x33, 0x44, 0x55, 0x00}};

// Every lifecycle step of every CTestObject, in order.
std::vector<std::string>& LifecycleLog();

class CTestObject : public CComObjectRootEx<CComSingleThreadModel>,
                    public CComCoClass<CTestObject, &kTestClsid>,
                    public ITestFirst,
                    public ITestSecond {
 public:
  CTestObject();
  virtual ~CTestObject();

  static const InterfaceMapEntry* GetInterfaceMap() noexcept;

  HRESULT FinalConstruct() noexcept;
  // Takes and drops a reference of its own, as a final release may do.
  void FinalRelease() noexcept;

  HRESULT STDMETHODCALLTYPE First() noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Second() noexcept override { return S_FALSE; }
};

}  // namespace tallix::test
