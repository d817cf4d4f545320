// Reading the registry back in tests: one key's whole subtree as text, so
// that a test compares what it expects with what is there in one line.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tallix::test {

// Every key below `path` (relative names, sorted) with its values and their
// types, one per line:
//   [Sub\Key]
//   @ = s 'default'
//   Name = d 3758096385
// std::nullopt when the key does not exist.
std::optional<std::wstring> DumpKey(HKEY hRoot, const std::wstring& path);

bool KeyExists(HKEY hRoot, const std::wstring& path);

}  // namespace tallix::test
