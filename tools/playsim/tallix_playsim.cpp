// tallix-playsim: a stand-in for the player, for trying the plug-in where the
// player is not available. It finds the registered background UI plug-ins the
// way the player does, creates each by class id, hands it a core object and
// plays the demo playlist with the player's events. While the plug-ins still
// live it runs a client of the shared block (--client), then lets them go, so
// that they save their counts as they do when the player closes.
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "player/wmp_plugin_ui.h"
#include "player_standin/fake_player.h"
#include "tools/block/block_reader.h"
#include "tools/block/published_block.h"
#include "tools/console/console_output.h"
#include "tools/console/version_line.h"
#include "tools/formats/number_text.h"
#include "tools/playsim/demo_checks.h"
#include "tools/playsim/demo_media.h"
#include "tools/playsim/demo_playlist.h"
#include "tools/playsim/player_session.h"
#include "tools/playsim/ui_plugin_registry.h"
#include "win32/unique_handle.h"

namespace tallix {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitNoPlugin = 1;
constexpr int kExitUsage = 2;
constexpr int kExitChecksFailed = 4;

constexpr char16_t kUsage[] =
    u"Usage: tallix-playsim [--client COMMAND] | --version\n"
    u"Loads the registered background UI plug-ins as the player does and plays the demo playlist.\n"
    u"  --client COMMAND   run COMMAND (e.g. tallix-top.exe) after the playlist, while the plug-ins live\n";

std::u16string U16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

std::u16string Join(const std::vector<std::wstring>& values) {
  std::u16string out;
  for (const std::wstring& value : values) out += (out.empty() ? u"" : u", ") + U16(value);
  return out;
}

class ComApartment {
 public:
  ComApartment() : m_hr(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(m_hr)) ::CoUninitialize();
  }
  HRESULT Result() const { return m_hr; }

 private:
  HRESULT m_hr;
};

std::u16string Capabilities(DWORD dwCapabilities) {
  std::u16string out = (dwCapabilities & PLUGIN_TYPE_BACKGROUND) ? u"background" : u"not a background plug-in";
  if (dwCapabilities & PLUGIN_FLAGS_HASPROPERTYPAGE) out += u", property page";
  if (dwCapabilities & PLUGIN_FLAGS_INSTALLAUTORUN) out += u", starts with the player";
  return out + u" (" + HexText(dwCapabilities) + u")";
}

std::optional<BlockSnapshot> ReadPublishedBlock() {
  PublishedBlock block;
  if (block.Open() != PublishedBlock::OpenResult::kOpened) return std::nullopt;
  return ReadBlock(block.Copy());
}

// Runs the client on this program's own output, and waits for it.
bool RunClient(const std::wstring& commandLine, const ConsoleOutput& err) {
  UniqueHandle handles[3];
  const DWORD ids[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int k = 0; k < 3; ++k) {
    HANDLE hStd = ::GetStdHandle(ids[k]);
    if (hStd && hStd != INVALID_HANDLE_VALUE)
      ::DuplicateHandle(::GetCurrentProcess(), hStd, ::GetCurrentProcess(), handles[k].put(), 0, TRUE,
                        DUPLICATE_SAME_ACCESS);
  }
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = handles[0].get();
  si.hStdOutput = handles[1].get();
  si.hStdError = handles[2].get();
  std::wstring line = commandLine;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    err.Write(u"tallix-playsim: could not start the client: " + U16(commandLine) + u" (error " +
              DecimalText(::GetLastError()) + u")\n");
    return false;
  }
  UniqueHandle process(pi.hProcess), thread(pi.hThread);
  ::WaitForSingleObject(process.get(), INFINITE);
  DWORD dwExit = 0;
  ::GetExitCodeProcess(process.get(), &dwExit);
  if (dwExit != 0) err.Write(u"tallix-playsim: the client ended with status " + DecimalText(dwExit) + u"\n");
  return dwExit == 0;
}

int Run(const std::wstring& clientCommand) {
  const ConsoleOutput out(STD_OUTPUT_HANDLE);
  const ConsoleOutput err(STD_ERROR_HANDLE);
  const ComApartment apartment;
  if (FAILED(apartment.Result())) {
    err.Write(u"tallix-playsim: COM could not start: " + HexText(apartment.Result()) + u"\n");
    return kExitNoPlugin;
  }

  out.Write(u"The player's UI plug-ins, from HKLM\\" + U16(kUiPluginsKey) + u":\n");
  const std::vector<UiPluginEntry> entries = ReadUiPlugins();
  std::vector<const UiPluginEntry*> background;
  for (const UiPluginEntry& entry : entries) {
    out.Write(u"  " + U16(entry.strKeyName) + u"  " + U16(entry.strFriendlyName) + u"\n      " +
              Capabilities(entry.dwCapabilities) + u"\n");
    if (entry.bValidClsid && (entry.dwCapabilities & PLUGIN_TYPE_BACKGROUND)) background.push_back(&entry);
  }
  if (background.empty()) {
    err.Write(u"tallix-playsim: no background plug-in is registered. Register one with regsvr32 first.\n");
    return kExitNoPlugin;
  }

  CComPtr<CFakeCore> spCore = CFakeCore::Create();
  std::vector<CComPtr<IWMPPluginUI>> plugins;
  for (const UiPluginEntry* pEntry : background) {
    CComPtr<IWMPPluginUI> spPlugin;
    const HRESULT hrCreate = ::CoCreateInstance(pEntry->clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWMPPluginUI),
                                                reinterpret_cast<void**>(&spPlugin));
    if (FAILED(hrCreate)) {
      err.Write(u"tallix-playsim: CoCreateInstance of " + U16(pEntry->strKeyName) + u" failed: " + HexText(hrCreate) +
                u"\n");
      return kExitNoPlugin;
    }
    const HRESULT hrCore = spPlugin->SetCore(spCore);
    out.Write(u"Created " + U16(pEntry->strFriendlyName) + u" and handed it the core: SetCore gave " + HexText(hrCore) +
              u"\n");
    plugins.push_back(spPlugin);
  }
  if (!spCore->ConnectionPoint().GetSink())
    err.Write(u"tallix-playsim: no plug-in subscribed to the player's events; nothing will be counted.\n");

  const BlockSnapshot before = ReadPublishedBlock().value_or(BlockSnapshot{});
  if (!before.lists.empty() && !before.lists[0].entries.empty()) {
    const SnapshotEntry& top = before.lists[0].entries.front();
    out.Write(u"Counts loaded from the plug-in's database file: the most-played title is \"" + top.strText +
              u"\" with " + DecimalText(top.nCount) + u" plays.\n");
  } else {
    out.Write(u"The plug-in starts with nothing counted.\n");
  }

  const std::vector<DemoTrack>& playlist = DemoPlaylist();
  out.Write(u"\nPlaying " + DecimalText(playlist.size()) + u" items:\n");
  PlayerSession session(*spCore);
  session.OpenPlaylist();
  for (size_t i = 0; i < playlist.size(); ++i) {
    const DemoTrack& track = playlist[i];
    const char16_t* pszKind = track.mediaClass == DemoMediaClass::kVideo        ? u"   [video: not counted]"
                              : track.mediaClass == DemoMediaClass::kOtherAudio ? u"   [spoken word]"
                                                                                : u"";
    std::u16string number = DecimalText(i + 1);
    number.insert(0, 4 - std::min<size_t>(number.size(), 4), u' ');
    out.Write(number + u"  " + TrimmedTag(track.strTitle) + u" \u2014 " + Join(track.artists) + pszKind + u"\n");
    CComPtr<CFakeMedia> spMedia = MakeDemoMedia(track);
    session.PlayItem(spMedia);
  }
  session.Stop();
  spCore->SetCurrentMedia(nullptr);

  const std::optional<BlockSnapshot> after = ReadPublishedBlock();
  if (!after) err.Write(u"tallix-playsim: the plug-in published no block \"TALLIXLIST\".\n");

  bool bOk = after.has_value();
  if (!clientCommand.empty()) {
    out.Write(u"\nThe client, while the plug-in lives: " + U16(clientCommand) + u"\n\n");
    bOk = RunClient(clientCommand, err) && bOk;
  }
  if (after) {
    out.Write(u"\nChecks on the published block:\n");
    for (const DemoCheck& check : CheckDemoBlock(playlist, before, *after)) {
      out.Write((check.bPassed ? u"  ok      " : u"  FAILED  ") + check.strWhat + u"\n");
      bOk = bOk && check.bPassed;
    }
  }

  // As the player closes: the core is taken back, then the plug-ins released,
  // and they save their counts.
  for (CComPtr<IWMPPluginUI>& spPlugin : plugins) spPlugin->SetCore(nullptr);
  plugins.clear();
  out.Write(u"\nThe plug-in has been released and has saved its counts.\n");
  return bOk ? kExitDone : kExitChecksFailed;
}

}  // namespace
}  // namespace tallix

int wmain(int argc, wchar_t** argv) {
  using namespace tallix;
  std::wstring clientCommand;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--client" && i + 1 < argc) {
      clientCommand = argv[++i];
    } else if (arg == L"--help" || arg == L"-h") {
      ConsoleOutput(STD_OUTPUT_HANDLE).Write(kUsage);
      return kExitDone;
    } else if (arg == L"--version") {
      ConsoleOutput(STD_OUTPUT_HANDLE).Write(VersionLine(u"tallix-playsim"));
      return kExitDone;
    } else {
      ConsoleOutput(STD_ERROR_HANDLE).Write(u"tallix-playsim: unknown argument\n" + std::u16string(kUsage));
      return kExitUsage;
    }
  }
  return Run(clientCommand);
}
