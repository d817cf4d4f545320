#include "snapshot/shared_list.h"

#include "snapshot/snapshot_writer.h"
#include "snapshot/tallix_list.h"

namespace tallix {

CSharedList::CSharedList(const wchar_t* pszName, bool bReadOnly) noexcept
    : m_bReadOnly(bReadOnly), m_pszName(pszName) {}

CSharedList::~CSharedList() {
  m_pView.reset();
  m_hMapping.reset();
}

void CSharedList::Open() noexcept {
  m_pView.reset();
  m_hMapping.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        TALLIX_SHARED_LIST_SIZE, m_pszName));
  if (!m_hMapping) return;
  // Exactly the block's size, never "the whole section": an existing object of
  // that name that is smaller must fail to map rather than be written past.
  m_pView.reset(::MapViewOfFile(m_hMapping.get(), m_bReadOnly ? FILE_MAP_READ : FILE_MAP_WRITE, 0, 0,
                                TALLIX_SHARED_LIST_SIZE));
  if (!m_pView || m_bReadOnly) return;
  SharedListHeader& header = static_cast<SharedListSnapshot*>(m_pView.get())->header;
  header.nCharsPerText = TALLIX_CHARS_PER_TEXT;
  header.nListCount = TALLIX_LIST_COUNT;
  header.nItemsPerList = TALLIX_ITEMS_PER_LIST;
}

void CSharedList::ClearLists() noexcept {
  // A read-only view would fault on the first write.
  if (!m_bReadOnly) ClearListBlocks(m_pView.get());
}

}  // namespace tallix
