// The live shared block, opened by name the way any client opens it: read-only
// and exactly the block's size, so that a smaller object of that name fails to
// map instead of being read past its end.
#pragma once

#include <windows.h>

#include <optional>

#include "snapshot/tallix_list.h"
#include "win32/unique_handle.h"

namespace tallix {

class PublishedBlock {
 public:
  enum class OpenResult { kOpened, kMissing, kNotMappable };

  OpenResult Open();
  bool IsOpen() const { return static_cast<bool>(m_view); }
  // The Win32 error of the last failed Open.
  DWORD GetLastOpenError() const { return m_dwLastError; }

  // A private copy of the whole block, taken in one go so that the reader
  // sees one moment of it. Only while open.
  SharedListSnapshot Copy() const;
  // A copy that two reads in a row agree on: the plug-in rewrites the block
  // without a lock, so a single copy may catch it half-written. Nothing
  // should the block keep changing for some milliseconds: a half-written
  // copy is never taken for a whole one. Only while open.
  std::optional<SharedListSnapshot> StableSnapshot() const;

 private:
  UniqueHandle m_mapping;
  UniqueMappedView m_view;
  DWORD m_dwLastError = 0;
};

}  // namespace tallix
