// Each shipped tool prints its name and the product's version for --version,
// the numbers of the one version header, and ends with 0.
#include <gtest/gtest.h>

#include <string>

#include "module/version.h"
#include "tests/tools/testing/child_process.h"

namespace tallix {
namespace {

using test::BuildPath;
using test::ProcessResult;
using test::RunProcess;

std::string ExpectedVersion() {
  return std::to_string(TALLIX_VERSION_MAJOR) + "." + std::to_string(TALLIX_VERSION_MINOR) + "." +
         std::to_string(TALLIX_VERSION_PATCH) + "." + std::to_string(TALLIX_VERSION_BUILD);
}

TEST(ToolVersion, EachToolPrintsItsNameAndTheProductsVersion) {
  const struct {
    const char* pszName;
    const char* pszExe;
  } tools[] = {
      {"tallix-top", TALLIX_TOP_EXE},
      {"tallix-db", TALLIX_DB_EXE},
      {"tallix-playsim", TALLIX_PLAYSIM_EXE},
  };
  for (const auto& tool : tools) {
    const ProcessResult result = RunProcess(BuildPath(tool.pszExe), L"--version");
    ASSERT_TRUE(result.bStarted) << tool.pszName;
    EXPECT_EQ(result.dwExitCode, 0u) << tool.pszName;
    // Into a pipe the tools write UTF-8; a console's line end may come with it.
    std::string out = result.strOut;
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.replace(out.size() - 2, 2, "\n");
    EXPECT_EQ(out, std::string(tool.pszName) + " " + ExpectedVersion() + "\n") << tool.pszName;
    EXPECT_EQ(result.strErr, "") << tool.pszName;
  }
}

}  // namespace
}  // namespace tallix
