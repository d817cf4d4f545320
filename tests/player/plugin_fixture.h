// Shared set-up of the plug-in tests: a clean database file, the module lock
// count checked at the end, plug-in objects created as the player creates
// them, and the shared block read as a client reads it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "com/com_ptr.h"
#include "player/tallix_server.h"
#include "player_standin/fake_player.h"
#include "snapshot/shared_list.h"
#include "snapshot/tallix_list.h"

namespace tallix::test {

// The published entries of one list: text and count.
using PublishedCounts = std::map<std::wstring, int32_t>;

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // A plug-in object created alone, as through the class factory.
  static CComPtr<IWMPPluginUI> CreatePlugin();
  static CTallixServer* ServerOf(IWMPPluginUI* pPlugin) { return static_cast<CTallixServer*>(pPlugin); }
  static void DeleteDatabaseFile();
  static bool DatabaseFileExists();

  // The block as a client sees it (mapped writable, so a test can also
  // scribble on it to see whether the plug-in rewrites it).
  SharedListSnapshot& Block();
  PublishedCounts Published(int nList);
  // Fills the list blocks with a marker that no publication writes.
  void ScribbleOnBlock();
  bool BlockStillScribbled();

  LONG m_nLocksBefore = 0;
  std::unique_ptr<CSharedList> m_pClientView;
};

}  // namespace tallix::test
