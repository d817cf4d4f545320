// Resource ids of the module, shared by its resource script and its C++ code.
// Kept free of C++ so that windres can include it.
#pragma once

#define IDR_REGISTRYSCRIPT 101
#define IDS_FRIENDLYNAME 102
#define IDS_DESCRIPTION 103
#define IDS_WEBADDRESS 104

// The maker's web address: string 104, and the caption of the properties
// dialog's link, which must show the same text.
#define TALLIX_WEB_ADDRESS "https://tallix.example.org/"
