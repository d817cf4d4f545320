// The Help menu's own actions: the user's guide, installed beside Tallix.exe
// and opened by the shell's program for web pages, and the About box.
#pragma once

#include <windows.h>

#include <string>

#include "tools/window/window_actions.h"

namespace tallix {

inline constexpr wchar_t kGuideFileName[] = L"Tallix Guide.html";
inline constexpr wchar_t kAboutBoxTitle[] = L"About Tallix";

// The guide beside the running program.
std::wstring GuidePath();

AfterAction OpenTallixGuide(const ActionContext& context);
AfterAction ShowAboutBox(const ActionContext& context);

}  // namespace tallix
