// A client's watch on the player: at each look, whether a plug-in object
// lives, whether one has saved its counts since the last look (it signalled
// its shutdown, or it is gone), and a stable snapshot of its block. The
// window and tallix-top both look through it, with one copy policy.
#pragma once

#include <windows.h>

#include <optional>

#include "snapshot/tallix_list.h"
#include "tools/block/plugin_presence.h"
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
  // whole. Read after the plug-in's presence: a plug-in object makes its mutex
  // once its first snapshot is whole, so a look that finds it living reads a
  // whole block. A block mapped at an earlier look keeps the plug-in's last
  // lists for the look that finds it gone.
  std::optional<SharedListSnapshot> snapshot;
};

// What a watch asks of the system; a test stands in for each.
struct PlayerWatchCalls {
  bool (*pluginLives)() noexcept = PluginObjectLives;
  DWORD(WINAPI* waitForObjects)(DWORD nCount, const HANDLE* pHandles, BOOL bWaitAll, DWORD dwMs) =
      ::WaitForMultipleObjects;
  void(WINAPI* sleep)(DWORD dwMs) = ::Sleep;
};

class CPlayerWatch {
 public:
  CPlayerWatch() = default;
  explicit CPlayerWatch(const PlayerWatchCalls& calls) : m_calls(calls) {}

  // Opens the block now, for a client that needs it from the start.
  PublishedBlock::OpenResult OpenBlock() { return m_block.Open(); }
  DWORD GetLastOpenError() const { return m_block.GetLastOpenError(); }

  // One look. `dwWaitMs` first waits that long for the plug-in's refresh or
  // shutdown event (or sleeps, while neither exists or the wait fails).
  PlayerLook Look(DWORD dwWaitMs = 0);

 private:
  struct Woken {
    bool bShutdown = false;
    bool bRefresh = false;
  };
  void OpenEvents();
  Woken WaitForEvents(DWORD dwWaitMs);

  PlayerWatchCalls m_calls;
  PublishedBlock m_block;
  UniqueHandle m_refresh;
  UniqueHandle m_shutdown;
  bool m_bSeenAlive = false;
};

}  // namespace tallix
