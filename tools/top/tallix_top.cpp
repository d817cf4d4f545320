// tallix-top: a console client of the shared block. It shows the seven
// rankings once, as a table or as JSON, or keeps showing them (--watch) until
// the plug-in shuts down.
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "snapshot/tallix_list.h"
#include "tools/block/block_reader.h"
#include "tools/block/player_watch.h"
#include "tools/console/console_output.h"
#include "tools/console/version_line.h"
#include "tools/formats/json_writer.h"
#include "tools/formats/number_text.h"
#include "tools/top/table_writer.h"
#include "tools/top/top_options.h"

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
    if (m_options.bWatch) return Watch();
    const PlayerLook look = m_watch.Look();
    if (!look.snapshot) return BlockKeptChanging();
    return Show(*look.snapshot);
  }

 private:
  bool OpenBlock() {
    switch (m_watch.OpenBlock()) {
      case PublishedBlock::OpenResult::kOpened: return true;
      case PublishedBlock::OpenResult::kMissing:
        m_err.Write(
            u"tallix-top: there is no shared block \"TALLIXLIST\" to read. The Tallix plug-in publishes it "
            u"while the player runs with the plug-in enabled.\n");
        return false;
      case PublishedBlock::OpenResult::kNotMappable:
        m_err.Write(u"tallix-top: an object named \"TALLIXLIST\" exists but cannot be mapped as the " +
                    DecimalText(TALLIX_SHARED_LIST_SIZE) + u"-byte block (error " +
                    DecimalText(m_watch.GetLastOpenError()) + u").\n");
        return false;
    }
    return false;
  }

  int BlockKeptChanging() {
    m_err.Write(u"tallix-top: the shared block kept changing while it was read; try again.\n");
    return kExitNoBlock;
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

  // Shows the block whenever the plug-in signals or the block changed, until
  // the plug-in saves on its way out.
  int Watch() {
    std::optional<SharedListSnapshot> last;
    for (DWORD dwWaitMs = 0;; dwWaitMs = m_options.nIntervalSeconds * 1000) {
      const PlayerLook look = m_watch.Look(dwWaitMs);
      const bool bChanged =
          look.snapshot && (look.bRefreshed || !last || std::memcmp(&*look.snapshot, &*last, sizeof *last) != 0);
      if (look.bSaved) {
        // The block keeps the plug-in's last snapshot: show it, then stop.
        if (look.snapshot || last) Show(look.snapshot ? *look.snapshot : *last);
        m_err.Write(u"tallix-top: the plug-in has shut down.\n");
        return kExitShown;
      }
      if (bChanged) {
        Show(*look.snapshot);
        last = look.snapshot;
      }
    }
  }

  TopOptions m_options;
  ConsoleOutput m_out;
  ConsoleOutput m_err;
  CPlayerWatch m_watch;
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
