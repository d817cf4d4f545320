// Tallix.exe: the Tallix window, for users who never open a console.
#include <windows.h>

#include "tools/window/main_window.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR, int nCmdShow) {
  return tallix::RunTallixWindow(hInstance, tallix::WindowOptions(), nCmdShow);
}
