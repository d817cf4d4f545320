// Resource ids of the module, shared by its resource script and its C++ code.
// Kept free of C++ so that windres can include it.
#pragma once

#define IDR_REGISTRYSCRIPT 101
#define IDS_FRIENDLYNAME 102
#define IDS_DESCRIPTION 103

// String 104, the web address, is the properties dialog's: it opens it.
#include "ui/property_dialog_ids.h"
