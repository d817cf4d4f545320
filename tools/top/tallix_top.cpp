// tallix-top: a console client of the shared block. It shows the seven
// rankings once, as a table or as JSON, or keeps showing them (--watch) until
// the plug-in shuts down.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "snapshot/tallix_list.h"
#include "tools/block/block_reader.h"
#include "tools/block/plugin_presence.h"
#include "tools/block/published_block.h"
#include "tools/console/console_output.h"
#include "tools/console/version_line.h"
#include "tools/formats/json_writer.h"
#include "tools/formats/number_text.h"
#include "tools/top/table_writer.h"
#include "tools/top/top_options.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

constexpr int kExitShown = 0;
constexpr int kExitNoBlock = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnexpectedHeader = 3;

class Top {
 public:
  explicit Top(const TopOptions& options) : m_options(options), m_out(STD_OUTPUT_HANDLE), m_err(STD_ERROR_HANDLE) {}

  int Run() {
    if (!OpenBlock()) return kExitNoBlock;
    return m_options.bWatch ? Watch() : Show(m_block.SettledCopy());
  }

 private:
  bool OpenBlock() {
    switch (m_block.Open()) {
      case PublishedBlock::OpenResult::kOpened: return true;
      case PublishedBlock::OpenResult::kMissing:
        m_err.Write(
            u"tallix-top: there is no shared block \"TALLIXLIST\" to read. The Tallix plug-in publishes it "
            u"while the player runs with the plug-in enabled.\n");
        return false;
      case PublishedBlock::OpenResult::kNotMappable:
        m_err.Write(u"tallix-top: an object named \"TALLIXLIST\" exists but cannot be mapped as the " +
                    DecimalText(TALLIX_SHARED_LIST_SIZE) + u"-byte block (error " +
                    DecimalText(m_block.GetLastOpenError()) + u").\n");
        return false;
    }
    return false;
  }

  // Prints one snapshot; the result is the exit status of a single showing.
  int Show(const SharedListSnapshot& copy) {
    const BlockSnapshot snapshot = ReadBlock(copy);
    if (m_options.bJson) {
      m_err.Write(HeaderWarning(snapshot));
      m_out.WriteUtf8(SnapshotToJson(snapshot) + "\n");
    } else {
      if (m_options.bWatch) m_out.ClearScreen();
      m_out.Write(SnapshotToTable(snapshot));
      if (m_options.bWatch) m_out.Write(u"\n");
    }
    return snapshot.bHeaderExpected ? kExitShown : kExitUnexpectedHeader;
  }

  // The events may not exist yet (the block is held, the plug-in not running);
  // they are looked for again on every tick.
  void OpenEvents() {
    if (!m_refresh) m_refresh.reset(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_REFRESH_EVENT_NAME));
    if (!m_shutdown) m_shutdown.reset(::OpenEventW(SYNCHRONIZE, FALSE, TALLIX_SHUTDOWN_EVENT_NAME));
  }

  int Watch() {
    OpenEvents();
    bool bSeenAlive = PluginObjectLives();
    SharedListSnapshot last = m_block.SettledCopy();
    Show(last);
    for (;;) {
      HANDLE handles[2];
      DWORD nHandles = 0;
      const DWORD nShutdown = m_shutdown ? nHandles : MAXDWORD;
      if (m_shutdown) handles[nHandles++] = m_shutdown.get();
      const DWORD nRefresh = m_refresh ? nHandles : MAXDWORD;
      if (m_refresh) handles[nHandles++] = m_refresh.get();
      const DWORD dwTimeout = m_options.nIntervalSeconds * 1000;
      DWORD dwWait = WAIT_TIMEOUT;
      if (nHandles) {
        dwWait = ::WaitForMultipleObjects(nHandles, handles, FALSE, dwTimeout);
      } else {
        ::Sleep(dwTimeout);
      }
      if (dwWait == WAIT_FAILED) return kExitNoBlock;
      const SharedListSnapshot copy = m_block.SettledCopy();
      // The shutdown event resets when one waiter sees it, so with several
      // clients another may take it; the server's mutex, gone once the
      // plug-in has closed it, tells as well.
      const bool bAlive = PluginObjectLives();
      if (dwWait == WAIT_OBJECT_0 + nShutdown || (bSeenAlive && !bAlive)) {
        // The block keeps the plug-in's last snapshot: show it, then stop.
        Show(copy);
        m_err.Write(u"tallix-top: the plug-in has shut down.\n");
        return kExitShown;
      }
      if (dwWait == WAIT_OBJECT_0 + nRefresh || std::memcmp(&copy, &last, sizeof copy) != 0) {
        Show(copy);
        last = copy;
      }
      bSeenAlive = bSeenAlive || bAlive;
      OpenEvents();
    }
  }

  TopOptions m_options;
  ConsoleOutput m_out;
  ConsoleOutput m_err;
  PublishedBlock m_block;
  UniqueHandle m_refresh;
  UniqueHandle m_shutdown;
};

}  // namespace
}  // namespace tallix

int wmain(int argc, wchar_t** argv) {
  using namespace tallix;
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  std::u16string error;
  const std::optional<TopOptions> options = ParseTopOptions(args, error);
  if (!options) {
    ConsoleOutput(STD_ERROR_HANDLE).Write(u"tallix-top: " + error + u"\n" + kTopUsage);
    return kExitUsage;
  }
  if (options->bHelp) {
    ConsoleOutput(STD_OUTPUT_HANDLE).Write(kTopUsage);
    return kExitShown;
  }
  if (options->bVersion) {
    ConsoleOutput(STD_OUTPUT_HANDLE).Write(VersionLine(u"tallix-top"));
    return kExitShown;
  }
  return Top(*options).Run();
}
