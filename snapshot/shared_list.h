// CSharedList: the owner of the named shared block, a file mapping backed by
// the paging file of exactly TALLIX_SHARED_LIST_SIZE bytes.
#pragma once

#include <windows.h>

#include "win32/unique_handle.h"

namespace tallix {

class CSharedList {
 public:
  // `pszName` must stay valid for the owner's life (the server passes the
  // constant TALLIX_SHARED_LIST_NAME). A read-only owner maps the block for
  // reading and never writes the header.
  CSharedList(const wchar_t* pszName, bool bReadOnly) noexcept;
  CSharedList(const CSharedList&) = delete;
  CSharedList& operator=(const CSharedList&) = delete;
  // Unmaps the view, then closes the mapping; the block itself lives on for as
  // long as any client holds it.
  ~CSharedList();

  // Creates the mapping or opens the existing one of that name, maps it and,
  // when writable, writes the header. The outcome shows in GetView(): null
  // when the block could not be created or mapped.
  void Open() noexcept;

  // Zeroes the list blocks the header covers, leaving the header. A read-only
  // owner writes nothing.
  void ClearLists() noexcept;

  // The mapped block, or null. Writable unless the owner is read-only.
  void* GetView() const noexcept { return m_pView.get(); }
  bool HasMapping() const noexcept { return m_hMapping.is_valid(); }

 private:
  // Declared in this order so that the view goes before the mapping.
  UniqueHandle m_hMapping;
  UniqueMappedView m_pView;
  bool m_bReadOnly;
  const wchar_t* m_pszName;
};

}  // namespace tallix
