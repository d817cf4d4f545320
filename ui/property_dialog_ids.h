// Resource ids of the properties dialog, shared by its template and its code.
// Plain #defines only: the resource compiler reads this file too.
#pragma once

#define IDD_PROPERTYDIALOG 104

// The string that the module's string table must hold for the link: the
// maker's web address, which the link's caption shows as well. The build
// writes TALLIX_WEB_ADDRESS from its setting of the same name.
#define IDS_WEBADDRESS 104
#include "tallix_web_address.h"

#define IDC_MARKBLANK 1001
#define IDC_SONGSTARTS 1002
#define IDC_SONGENDS 1003
#define IDC_CLEARALL 1004
#define IDC_WEBLINK 1006
