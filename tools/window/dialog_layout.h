// Laying out the window's small dialogs around what they show: a list's
// columns, and controls that grow to fit their text or rows while what lies
// below them moves down and the dialog grows with them.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace tallix {

// Adds a column of `cx` pixels at `index`.
void AddListColumn(HWND hList, int index, const wchar_t* pszTitle, int format, int cx);

// Gives a control of the dialog `dy` pixels more height (less, when
// negative); the controls `below` move with it, and the dialog grows or
// shrinks to fit.
void GrowControl(HWND hDlg, int nId, int dy, std::initializer_list<int> below);

// A list of the dialog as tall as its rows, with no empty space under them.
void FitListRows(HWND hDlg, int nListId, std::initializer_list<int> below);

}  // namespace tallix
