// Whole files for the tools: read at once, or written so that they are
// replaced whole or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/shared_string.h"

namespace tallix {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const CSharedString& path);

// Writes `bytes` to a temporary file beside `path` and puts it in place of
// `path` in one step; false (GetLastError tells why) leaves an existing file
// as it was.
bool WriteWholeFile(const CSharedString& path, std::string_view bytes);

// The size of the file at `path`, or nothing when there is no such file.
std::optional<uint64_t> FileSize(const CSharedString& path);

// The full path of `path` as Windows resolves it, for messages and reports.
CSharedString FullPath(const CSharedString& path);

}  // namespace tallix
