// Filling a list control of a dialog, cell by cell.
#pragma once

#include <windows.h>

#include <string>

namespace tallix {

// The text of a cell; column 0 adds the row at `row`.
void SetListCell(HWND hList, int row, int column, const std::wstring& text);

}  // namespace tallix
