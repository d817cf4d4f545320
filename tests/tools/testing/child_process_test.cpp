// A wait for a child's output ends as soon as the child can write no more:
// a child that has gone without the awaited text fails the wait at once.
#include "tests/tools/testing/child_process.h"

#include <gtest/gtest.h>

namespace tallix::test {
namespace {

std::wstring CommandInterpreter() {
  wchar_t szFolder[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(szFolder, MAX_PATH);
  EXPECT_GT(length, 0u);
  return std::wstring(szFolder, length) + L"\\cmd.exe";
}

TEST(ChildProcess, AWaitForOutputEndsWithTheChild) {
  struct Case {
    const char* pszName;
    const wchar_t* pszArgs;
    OutputWait expected;
  };
  const Case cases[] = {
      {"writes it", L"/c echo ready", OutputWait::kSeen},
      {"writes something else and ends", L"/c echo other", OutputWait::kChildEnded},
      {"ends without a word", L"/c exit 3", OutputWait::kChildEnded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    ChildProcess child;
    ASSERT_TRUE(child.Start(CommandInterpreter(), c.pszArgs));
    // Far longer than any of these children live.
    EXPECT_EQ(child.WaitForOutput("ready", 20000), c.expected);
    EXPECT_FALSE(child.Wait(10000).bTimedOut);
  }
}

// A process that the child started may hold the child's output open long
// after the child's end: the wait ends soon after the child all the same,
// with what the child wrote.
TEST(ChildProcess, AWaitEndsSoonAfterTheChildWhoeverHoldsItsOutput) {
  ChildProcess child;
  // ping inherits the output and lives some seven seconds.
  ASSERT_TRUE(child.Start(CommandInterpreter(), L"/c start /b ping -n 8 127.0.0.1 & echo done"));
  const ULONGLONG start = ::GetTickCount64();
  const ProcessResult result = child.Wait(10000);
  EXPECT_LT(::GetTickCount64() - start, 5000u);
  EXPECT_FALSE(result.bTimedOut);
  EXPECT_TRUE(result.bOutputHeldOpen);
  EXPECT_NE(result.strOut.find("done"), std::string::npos) << result.strOut;
}

// A handle of the test that may be inherited (as ctest's output pipe is) stays
// with the test: once the test closes its end, nobody holds the pipe, though
// the child still runs.
TEST(ChildProcess, AChildInheritsOnlyItsStandardHandles) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE hRead = nullptr, hWrite = nullptr;
  ASSERT_TRUE(::CreatePipe(&hRead, &hWrite, &sa, 0));
  UniqueHandle readEnd(hRead), writeEnd(hWrite);
  ChildProcess child;
  // ping lives some three seconds.
  ASSERT_TRUE(child.Start(CommandInterpreter(), L"/c ping -n 4 127.0.0.1 & echo done"));
  writeEnd.reset();
  DWORD dwAvailable = 0;
  EXPECT_FALSE(::PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &dwAvailable, nullptr));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
  const ProcessResult result = child.Wait(20000);
  EXPECT_FALSE(result.bTimedOut);
  EXPECT_NE(result.strOut.find("done"), std::string::npos) << result.strOut;
}

}  // namespace
}  // namespace tallix::test
