#include "tests/com/test_object.h"

#include "com/module_lock.h"

namespace tallix::test {

std::vector<std::string>& LifecycleLog() {
  static std::vector<std::string> log;
  return log;
}

CTestObject::CTestObject() { LifecycleLog().push_back("construct"); }

CTestObject::~CTestObject() { LifecycleLog().push_back("destroy"); }

const InterfaceMapEntry* CTestObject::GetInterfaceMap() noexcept {
  static const InterfaceMapEntry kEntries[] = {
      {&__uuidof(ITestFirst), OffsetOfClass<ITestFirst, CTestObject>()},
      {&__uuidof(ITestSecond), OffsetOfClass<ITestSecond, CTestObject>()},
      {nullptr, 0},
  };
  return kEntries;
}

HRESULT CTestObject::FinalConstruct() noexcept {
  LifecycleLog().push_back("final construct, locks " + std::to_string(ModuleLockCount()));
  // A reference taken and dropped here must not destroy the new object.
  static_cast<ITestFirst*>(this)->AddRef();
  static_cast<ITestFirst*>(this)->Release();
  return S_OK;
}

void CTestObject::FinalRelease() noexcept {
  LifecycleLog().push_back("final release, locks " + std::to_string(ModuleLockCount()));
  static_cast<ITestFirst*>(this)->AddRef();
  static_cast<ITestFirst*>(this)->Release();
}

}  // namespace tallix::test
