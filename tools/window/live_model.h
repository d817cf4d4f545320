// The live view's model: the seven top-ten lists of the shared block while a
// plug-in object lives, and whether one does. The view hands it each
// consistent copy it reads; the model says when there is something new to show.
#pragma once

#include <optional>
#include <string>

#include "tools/formats/block_snapshot.h"

namespace tallix {

class CLiveModel {
 public:
  // One look at the player: whether a plug-in object lives and, if a
  // consistent copy of the block could be taken, what it holds. True when
  // what the view shows changes.
  bool Update(bool bPluginLives, const std::optional<BlockSnapshot>& snapshot);

  bool PluginLives() const noexcept { return m_bPluginLives; }
  // The live list of the category (by its place in the block), or null when
  // there is nothing live to show.
  const SnapshotList* List(int category) const noexcept;
  // The heading of the live view for the category's tab.
  std::u16string Heading(int category) const;

 private:
  bool m_bPluginLives = false;
  std::optional<BlockSnapshot> m_snapshot;
};

// Whether two readings of the block show the same lists.
bool SameLists(const BlockSnapshot& a, const BlockSnapshot& b) noexcept;

}  // namespace tallix
