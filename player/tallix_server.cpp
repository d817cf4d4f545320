// The plug-in object's lifecycle: construction, final construction, final
// release and destruction, each in its fixed order.
#include "player/tallix_server.h"

#include "snapshot/snapshot_writer.h"
#include "snapshot/tallix_list.h"

namespace tallix {

CTallixServer::CTallixServer()
    : m_pDatabase(std::make_unique<CPlayDatabase>()),
      m_pSharedList(std::make_unique<CSharedList>(TALLIX_SHARED_LIST_NAME, false)) {
  // From here on the block exists and its header is written.
  m_pSharedList->Open();
}

CTallixServer::~CTallixServer() {
  m_pDatabase.reset();
  // Unmaps the view; the block keeps its last snapshot for clients holding it.
  m_pSharedList.reset();
}

const InterfaceMapEntry* CTallixServer::GetInterfaceMap() noexcept {
  // The first entry is the identity: IUnknown and IWMPEvents are one pointer.
  static const InterfaceMapEntry kEntries[] = {
      {&__uuidof(IWMPEvents), OffsetOfClass<IWMPEvents, CTallixServer>()},
      {&__uuidof(IWMPPluginUI), OffsetOfClass<IWMPPluginUI, CTallixServer>()},
      {nullptr, 0},
  };
  return kEntries;
}

HRESULT CTallixServer::FinalConstruct() noexcept {
  // Each step that fails leaves its piece empty; the object runs on.
  try {
    InitAttributeNames();
  } catch (...) {
  }
  m_pDatabase->Load();
  PublishSnapshot();
  // Clients find the mutex only once the first snapshot is complete.
  m_hServerMutex.reset(::CreateMutexW(nullptr, TRUE, TALLIX_SERVER_MUTEX_NAME));
  m_hRefreshEvent.reset(::CreateEventW(nullptr, FALSE, FALSE, TALLIX_REFRESH_EVENT_NAME));
  m_hShutdownEvent.reset(::CreateEventW(nullptr, FALSE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
  if (m_hRefreshEvent) ::SetEvent(m_hRefreshEvent.get());
  return S_OK;
}

void CTallixServer::FinalRelease() noexcept {
  m_pDatabase->Save();
  if (m_hShutdownEvent) ::SetEvent(m_hShutdownEvent.get());
  // The mutex is closed, never released: clients see it abandoned once the
  // thread that created it ends.
  m_hRefreshEvent.reset();
  m_hShutdownEvent.reset();
  m_hServerMutex.reset();
  DropSubscription();
  m_spCore.Release();
}

void CTallixServer::PublishSnapshot() noexcept {
  if (m_pSharedList && m_pDatabase) PublishToView(m_pSharedList->GetView(), *m_pDatabase);
}

}  // namespace tallix
