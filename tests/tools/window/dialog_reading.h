// The dialogs and message boxes of the window under test, read and answered
// from the test's thread: their texts, a list's cells, a button pressed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tallix::test {

// The text of a message box: its static controls'.
std::wstring MessageText(HWND hBox);
// The text of a dialog's control.
std::wstring DialogText(HWND hDlg, int nId);
// The cells of a list control's first `nColumns` columns, row by row.
std::vector<std::vector<std::wstring>> ListRows(HWND hList, int nColumns);
// A click on a button of a dialog or message box, posted.
void PressButton(HWND hDlg, int nButton);

}  // namespace tallix::test
