// A picture of the whole X screen of the test's windows, saved into the
// build tree for a person to look at.
#pragma once

#include <string>

namespace tallix::test {

// Writes `directory`/`name` (a Unix folder, a PNG file name); false when no
// picture came within the wait.
bool SaveScreenshot(const std::string& directory, const std::wstring& name);

}  // namespace tallix::test
