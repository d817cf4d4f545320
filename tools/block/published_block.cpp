#include "tools/block/published_block.h"

#include <cstring>

#include "tools/block/stable_copy.h"

namespace tallix {

PublishedBlock::OpenResult PublishedBlock::Open() {
  m_view.reset();
  m_mapping.reset(::OpenFileMappingW(FILE_MAP_READ, FALSE, TALLIX_SHARED_LIST_NAME));
  if (!m_mapping) {
    m_dwLastError = ::GetLastError();
    return OpenResult::kMissing;
  }
  m_view.reset(::MapViewOfFile(m_mapping.get(), FILE_MAP_READ, 0, 0, TALLIX_SHARED_LIST_SIZE));
  if (!m_view) {
    m_dwLastError = ::GetLastError();
    m_mapping.reset();
    return OpenResult::kNotMappable;
  }
  m_dwLastError = 0;
  return OpenResult::kOpened;
}

SharedListSnapshot PublishedBlock::Copy() const {
  SharedListSnapshot copy;
  std::memcpy(&copy, m_view.get(), sizeof copy);
  return copy;
}

std::optional<SharedListSnapshot> PublishedBlock::StableSnapshot() const {
  for (int nRound = 0; nRound < 5; ++nRound) {
    if (nRound) ::Sleep(2);
    if (auto copy = StableCopy([this] { return Copy(); })) return copy;
  }
  return std::nullopt;
}

}  // namespace tallix
