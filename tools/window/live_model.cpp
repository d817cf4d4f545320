#include "tools/window/live_model.h"

#include "stats/categories.h"

namespace tallix {

bool SameLists(const BlockSnapshot& a, const BlockSnapshot& b) noexcept {
  if (a.lists.size() != b.lists.size()) return false;
  for (size_t i = 0; i < a.lists.size(); ++i) {
    const auto& x = a.lists[i].entries;
    const auto& y = b.lists[i].entries;
    if (x.size() != y.size()) return false;
    for (size_t j = 0; j < x.size(); ++j) {
      if (x[j].nRank != y[j].nRank || x[j].nCount != y[j].nCount || x[j].strText != y[j].strText) return false;
    }
  }
  return true;
}

bool CLiveModel::Update(bool bPluginLives, const std::optional<BlockSnapshot>& snapshot) {
  bool bChanged = bPluginLives != m_bPluginLives;
  m_bPluginLives = bPluginLives;
  if (!bPluginLives) {
    // The block keeps the last snapshot after the plug-in has gone; the
    // lists show the saved file instead.
    bChanged = bChanged || m_snapshot.has_value();
    m_snapshot.reset();
    return bChanged;
  }
  // A block that kept changing while it was read: keep what was shown.
  if (!snapshot) return bChanged;
  if (!m_snapshot || !SameLists(*m_snapshot, *snapshot)) {
    m_snapshot = snapshot;
    bChanged = true;
  }
  return bChanged;
}

const SnapshotList* CLiveModel::List(int category) const noexcept {
  if (!m_bPluginLives || !m_snapshot || category < 0) return nullptr;
  const auto index = static_cast<size_t>(category);
  return index < m_snapshot->lists.size() ? &m_snapshot->lists[index] : nullptr;
}

std::u16string CLiveModel::Heading(int category) const {
  if (!m_bPluginLives) return u"The player is not running.";
  const std::u16string title =
      category >= 0 && category < kCategoryCount ? kCategories[static_cast<size_t>(category)].pszTitle : u"";
  if (!List(category)) return u"The player is running; its top ten cannot be read.";
  return u"Live top ten of the player: " + title;
}

}  // namespace tallix
