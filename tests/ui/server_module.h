// The module under test: this build's TallixServer.dll, loaded once per test
// process, so that the dialog runs from the module's own resources exactly
// as in the player. Also the plug-in object's outside traces: the shared
// block, the refresh event and the database file.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "com/com_ptr.h"
#include "player/wmp_plugin_ui.h"
#include "snapshot/tallix_list.h"
#include "win32/unique_handle.h"

namespace tallix::test {

class CServerModule {
 public:
  // Loads the module on first use; null handle when it cannot be loaded.
  static const CServerModule& Get();

  HMODULE Handle() const noexcept { return m_module.get(); }
  // A new plug-in object through the module's class factory, or null.
  CComPtr<IWMPPluginUI> CreatePlugin() const;
  // A string of the module's string table, empty when it is missing.
  std::wstring LoadModuleString(UINT nId) const;

 private:
  CServerModule();
  UniqueLibrary m_module;
};

// The shared block as last published; false when it cannot be read.
bool ReadSharedList(SharedListSnapshot& snapshot);
// The text of a fixed-size field of the block, up to its NUL.
std::wstring FieldText(const TallixTextUnit (&field)[TALLIX_CHARS_PER_TEXT]);
// The count of `text` in list `nList`, 0 when the list does not show it.
int32_t CountOf(const SharedListSnapshot& snapshot, size_t nList, std::wstring_view text);

// The refresh event, opened by name.
class CRefreshEvent {
 public:
  CRefreshEvent();
  bool IsOpen() const noexcept { return m_event.is_valid(); }
  // Whether the event was set since the last look; looking resets it, as a
  // client's wait would.
  bool WasSet() const;

 private:
  UniqueHandle m_event;
};

// Removes the database file, so that a new plug-in object starts empty.
void DeleteDatabaseFile();

}  // namespace tallix::test
