#include "tools/window/help_actions.h"

#include <shellapi.h>

#include "module/version.h"
#include "ui/property_dialog_ids.h"  // the maker's web address
#include "tools/window/window_message.h"

namespace tallix {

std::wstring GuidePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + kGuideFileName;
}

AfterAction OpenTallixGuide(const ActionContext& context) {
  const std::wstring guide = GuidePath();
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(context.hOwner, L"open", guide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) {
    ShowMessage(context.hOwner, L"The guide " + guide + L" could not be opened.", MB_OK | MB_ICONERROR);
  }
  return AfterAction::kNothing;
}

AfterAction ShowAboutBox(const ActionContext& context) {
  ShowMessage(context.hOwner,
              AboutTitle() +
                  L"\n\nThe play counts of the Tallix plug-in: the counts saved in the database file, and the live "
                  L"top ten while the player runs.\n\n" TEXT(TALLIX_WEB_ADDRESS),
              MB_OK | MB_ICONINFORMATION, kAboutBoxTitle);
  return AfterAction::kNothing;
}

}  // namespace tallix
