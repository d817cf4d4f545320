// Long run of the plug-in through the fake player: creates and releases
// objects, records thousands of plays, and reports the time per creation and
// per play together with the fake player's reference counts and the process's
// handle count before and after. Fails (exit code 1) when anything was not
// given back.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "player/tallix_server.h"
#include "player_standin/fake_player.h"
#include "stats/database_path.h"
#include "tests/player/process_handle_count.h"
#include "text/wide_text.h"

namespace {

using namespace tallix;

constexpr int kLibraryItems = 2000;
constexpr int kObjects = 200;
constexpr int kPlaysPerObject = 10;
constexpr int kLongPlays = 20000;

double Seconds() {
  LARGE_INTEGER frequency, now;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void DeleteDatabaseFile() {
  const CSharedString strPath = GetDatabasePath();
  if (!strPath.IsEmpty()) ::DeleteFileW(AsWide(strPath));
}

CComPtr<IWMPPluginUI> CreatePlugin() {
  CComPtr<IWMPPluginUI> spPlugin;
  CTallixServer::CreateInstance(nullptr, __uuidof(IWMPPluginUI), reinterpret_cast<void**>(&spPlugin));
  return spPlugin;
}

}  // namespace

int main() {
  DeleteDatabaseFile();
  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  std::vector<CComPtr<CFakeMedia>> library = MakeFakeLibrary(kLibraryItems);
  size_t nNext = 0;
  auto play = [&](CFakeCore& core) { core.PlayItem(library[nNext++ % library.size()]); };

  // A first life opens what the process keeps for good.
  {
    CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
    spPlugin->SetCore(spCore);
    play(*spCore);
    spPlugin->SetCore(nullptr);
  }
  const DWORD nHandlesBefore = CountProcessHandles();

  // Many short lives: each loads the growing file, plays a little, saves.
  const double tLivesStart = Seconds();
  for (int i = 0; i < kObjects; ++i) {
    CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
    spPlugin->SetCore(spCore);
    for (int j = 0; j < kPlaysPerObject; ++j) play(*spCore);
    spPlugin->SetCore(nullptr);
  }
  const double tLives = Seconds() - tLivesStart;

  // One long life: thousands of plays, each publishing the snapshot.
  double tPlays = 0;
  {
    CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
    spPlugin->SetCore(spCore);
    const double tPlaysStart = Seconds();
    for (int i = 0; i < kLongPlays; ++i) play(*spCore);
    tPlays = Seconds() - tPlaysStart;
    spPlugin->SetCore(nullptr);
  }
  spCore->SetCurrentMedia(nullptr);
  const DWORD nHandlesAfter = CountProcessHandles();

  bool bBalanced = spCore->RefCount() == 1 && spCore->ConnectionPoint().RefCount() == 1;
  for (const CComPtr<CFakeMedia>& spMedia : library) bBalanced = bBalanced && spMedia->RefCount() == 1;
  bBalanced = bBalanced && nHandlesAfter == nHandlesBefore;

  std::printf("object lives (create, %d plays, release): %d in %.3f s, %.3f ms each\n", kPlaysPerObject, kObjects,
              tLives, 1000.0 * tLives / kObjects);
  std::printf("recorded plays (library of %d items): %d in %.3f s, %.2f us each\n", kLibraryItems, kLongPlays,
              tPlays, 1e6 * tPlays / kLongPlays);
  std::printf("fake core references %ld, connection point %ld (1 each when all given back)\n", spCore->RefCount(),
              spCore->ConnectionPoint().RefCount());
  std::printf("process handles before %lu, after %lu\n", nHandlesBefore, nHandlesAfter);
  std::printf("%s\n", bBalanced ? "balanced" : "NOT BALANCED");

  DeleteDatabaseFile();
  return bBalanced ? 0 : 1;
}
