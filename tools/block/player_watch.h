// A client's watch on the player: at each look, whether a plug-in object
// lives, whether one has saved its counts since the last look (it signalled
// its shutdown, or it is gone), and a stable snapshot of its block. The
// window and tallix-top both look through it, with one copy policy.
#pragma once

#include <windows.h>

#include <optional>

#include "snapshot/tallix_list.h"
#include "tools/block/published_block.h"
#include "win32/unique_handle.h"

namespace tallix {

struct PlayerLook {
  bool bLives = false;
  // A plug-in object saved its counts since the last look: the database file
  // holds them now.
  bool bSaved = false;
  // The plug-in signalled a new publication during the look's wait.
  bool bRefreshed = false;
  // The block as it was at this look, when it is mapped and could be copied
  // whole; it is taken before the plug-in's presence, so that the look that
  // finds it gone still has its last lists.
  std::optional<SharedListSnapshot> snapshot;
};

class CPlayerWatch {
 public:
  // Opens the block now, for a client that needs it from the start.
  PublishedBlock::OpenResult OpenBlock() { return m_block.Open(); }
  DWORD GetLastOpenError() const { return m_block.GetLastOpenError(); }

  // One look. `dwWaitMs` first waits that long for the plug-in's refresh or
  // shutdown event (or sleeps, while neither exists).
  PlayerLook Look(DWORD dwWaitMs = 0);

 private:
  void OpenEvents();

  PublishedBlock m_block;
  UniqueHandle m_refresh;
  UniqueHandle m_shutdown;
  bool m_bSeenAlive = false;
};

}  // namespace tallix
