#include "tools/block/player_watch.h"

namespace tallix {

// The events may not exist yet (the block is held, the plug-in not running);
// they are looked for again at every look.
void CPlayerWatch::OpenEvents() {
  if (!m_refresh) m_refresh.reset(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_REFRESH_EVENT_NAME));
  if (!m_shutdown) m_shutdown.reset(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
}

CPlayerWatch::Woken CPlayerWatch::WaitForEvents(DWORD dwWaitMs) {
  HANDLE handles[2];
  DWORD nHandles = 0;
  if (m_shutdown) handles[nHandles++] = m_shutdown.get();
  if (m_refresh) handles[nHandles++] = m_refresh.get();
  Woken woken;
  const DWORD dwWait = nHandles ? m_calls.waitForObjects(nHandles, handles, FALSE, dwWaitMs) : WAIT_FAILED;
  if (dwWait < WAIT_OBJECT_0 + nHandles) {
    const HANDLE hSignalled = handles[dwWait - WAIT_OBJECT_0];
    woken.bShutdown = hSignalled == m_shutdown.get();
    woken.bRefresh = hSignalled == m_refresh.get();
  } else if (dwWait != WAIT_TIMEOUT && dwWaitMs) {
    // No event to wait on, or a wait that failed: it tells nothing of the
    // plug-in, and the look still takes its time, so that a watch never spins.
    m_calls.sleep(dwWaitMs);
  }
  return woken;
}

PlayerLook CPlayerWatch::Look(DWORD dwWaitMs) {
  OpenEvents();
  const Woken woken = WaitForEvents(dwWaitMs);
  PlayerLook look;
  look.bRefreshed = woken.bRefresh;
  look.bLives = m_calls.pluginLives();
  if (!m_block.IsOpen()) m_block.Open();
  if (m_block.IsOpen()) look.snapshot = m_block.StableSnapshot();
  // The shutdown event resets when one waiter sees it, so with several
  // clients another may take it; the server's mutex, gone once the plug-in
  // has closed it, tells as well. A plug-in never seen alive saved nothing.
  look.bSaved = woken.bShutdown || (m_bSeenAlive && !look.bLives);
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
