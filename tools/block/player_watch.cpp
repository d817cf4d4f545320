#include "tools/block/player_watch.h"

#include "tools/block/plugin_presence.h"

namespace tallix {

// The events may not exist yet (the block is held, the plug-in not running);
// they are looked for again at every look.
void CPlayerWatch::OpenEvents() {
  if (!m_refresh) m_refresh.reset(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_REFRESH_EVENT_NAME));
  if (!m_shutdown) m_shutdown.reset(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
}

PlayerLook CPlayerWatch::Look(DWORD dwWaitMs) {
  OpenEvents();
  PlayerLook look;
  bool bShutdownSignalled = false;
  HANDLE handles[2];
  DWORD nHandles = 0;
  const DWORD nShutdown = m_shutdown ? nHandles : MAXDWORD;
  if (m_shutdown) handles[nHandles++] = m_shutdown.get();
  const DWORD nRefresh = m_refresh ? nHandles : MAXDWORD;
  if (m_refresh) handles[nHandles++] = m_refresh.get();
  if (nHandles) {
    const DWORD dwWait = ::WaitForMultipleObjects(nHandles, handles, FALSE, dwWaitMs);
    bShutdownSignalled = dwWait == WAIT_OBJECT_0 + nShutdown;
    look.bRefreshed = dwWait == WAIT_OBJECT_0 + nRefresh;
  } else if (dwWaitMs) {
    ::Sleep(dwWaitMs);
  }

  if (!m_block.IsOpen()) m_block.Open();
  if (m_block.IsOpen()) look.snapshot = m_block.StableSnapshot();
  look.bLives = PluginObjectLives();
  // The shutdown event resets when one waiter sees it, so with several
  // clients another may take it; the server's mutex, gone once the plug-in
  // has closed it, tells as well.
  look.bSaved = bShutdownSignalled || (m_bSeenAlive && !look.bLives);
  m_bSeenAlive = look.bLives;
  if (!look.bLives) {
    // Let go of the old objects: a new plug-in object makes its own.
    m_refresh.reset();
    m_shutdown.reset();
    m_block = PublishedBlock();
  }
  return look;
}

}  // namespace tallix
