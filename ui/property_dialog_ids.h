// Resource ids of the properties dialog, shared by its template and its code.
// Plain #defines only: the resource compiler reads this file too.
#pragma once

#define IDD_PROPERTYDIALOG 104

#define IDC_MARKBLANK 1001
#define IDC_SONGSTARTS 1002
#define IDC_SONGENDS 1003
#define IDC_CLEARALL 1004
#define IDC_WEBLINK 1006
