// Memory running out anywhere inside a recording or a creation: the failure
// stays inside the plug-in, every reference it took is given back, and a
// recording that stopped does not rewrite the snapshot.
//
// This program replaces the global operator new so that the n-th allocation
// from a given moment fails; each test walks n up until the operation runs
// through without reaching its n-th allocation.
#include <cstdlib>
#include <new>

#include "com/module_lock.h"
#include "player_standin/fake_call_scope.h"
#include "tests/player/plugin_fixture.h"

namespace {

long g_nAllocationsBeforeFailure = -1;  // -1: no failure armed
bool g_bFailureInjected = false;

}  // namespace

// The replacement pair is malloc and free underneath, which gcc cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t nSize) {
  // The fake player's own allocations are not the plug-in's.
  if (g_nAllocationsBeforeFailure >= 0 && !tallix::CFakeCallScope::InsideFakePlayer() &&
      g_nAllocationsBeforeFailure-- == 0) {
    g_bFailureInjected = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(nSize ? nSize : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tallix::test {
namespace {

constexpr long kMaxAllocations = 100000;

// Fails the n-th allocation made while it lives.
class FailingAllocation {
 public:
  explicit FailingAllocation(long n) {
    g_bFailureInjected = false;
    g_nAllocationsBeforeFailure = n;
  }
  ~FailingAllocation() { g_nAllocationsBeforeFailure = -1; }
};

using OutOfMemoryTest = PluginTest;

TEST_F(OutOfMemoryTest, ARecordingThatRunsOutOfMemoryStopsQuietly) {
  CComPtr<IWMPPluginUI> spPlugin = CreatePlugin();
  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
  spMedia->Set(L"Title", L"  Song  ").Set(L"WM/AlbumTitle", L"Album").SetValues(L"WM/AlbumArtist", {L"Band", L"Guest"});
  spMedia->SetValues(L"WM/Genre", {L"Rock", L"Pop"}).Set(L"Author", L"Singer");
  ASSERT_EQ(spPlugin->SetCore(spCore), S_OK);
  spCore->SetCurrentMedia(spMedia);
  const LONG nMediaRefs = spMedia->RefCount();
  const LONG nCoreRefs = spCore->RefCount();

  long n = 0;
  for (; n < kMaxAllocations; ++n) {
    ScribbleOnBlock();
    {
      FailingAllocation failure(n);
      spCore->FirePlayStateChange(wmppsMediaEnded);
    }
    EXPECT_EQ(spMedia->RefCount(), nMediaRefs) << "failing allocation " << n;
    EXPECT_EQ(spCore->RefCount(), nCoreRefs) << "failing allocation " << n;
    if (!g_bFailureInjected) break;
    EXPECT_TRUE(BlockStillScribbled()) << "failing allocation " << n;
  }
  EXPECT_GT(n, 0) << "a recording allocates";
  EXPECT_FALSE(BlockStillScribbled()) << "the run without failure publishes";
  EXPECT_EQ(Published(0).count(L"Song (Band)"), 1u);
  EXPECT_EQ(spPlugin->SetCore(nullptr), S_OK);
}

TEST_F(OutOfMemoryTest, ACreationThatRunsOutOfMemoryFailsWithOutOfMemoryOrRunsOnWithoutThePiece) {
  long n = 0;
  for (; n < kMaxAllocations; ++n) {
    CComPtr<IWMPPluginUI> spPlugin;
    HRESULT hr;
    {
      FailingAllocation failure(n);
      hr = CTallixServer::CreateInstance(nullptr, __uuidof(IWMPPluginUI), reinterpret_cast<void**>(&spPlugin));
    }
    const bool bFailed = g_bFailureInjected;
    if (hr == S_OK) {
      EXPECT_EQ(ModuleLockCount(), m_nLocksBefore + 1);
    } else {
      EXPECT_EQ(hr, E_OUTOFMEMORY) << "failing allocation " << n;
      EXPECT_EQ(spPlugin.Get(), nullptr);
      EXPECT_EQ(ModuleLockCount(), m_nLocksBefore) << "failing allocation " << n;
    }
    spPlugin = nullptr;
    EXPECT_EQ(ModuleLockCount(), m_nLocksBefore);
    if (!bFailed) break;
  }
  EXPECT_GT(n, 2) << "the object, the store and the block's owner are allocated";
}

}  // namespace
}  // namespace tallix::test
