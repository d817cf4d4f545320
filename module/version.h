// The product's version: the one place it is set. The module's version block
// uses it, and the installer's build reads these lines for its own version
// resource, its file name and its Add/Remove Programs entry; each tool's
// --version prints it.
// Kept free of C++ so that windres can include it.
#pragma once

#define TALLIX_VERSION_MAJOR 1
#define TALLIX_VERSION_MINOR 0
#define TALLIX_VERSION_PATCH 1
#define TALLIX_VERSION_BUILD 0

// As the version block writes it: "1, 0, 1, 0".
#define TALLIX_VERSION_NUMBERS TALLIX_VERSION_MAJOR, TALLIX_VERSION_MINOR, TALLIX_VERSION_PATCH, TALLIX_VERSION_BUILD
#define TALLIX_VERSION_QUOTE_(...) #__VA_ARGS__
#define TALLIX_VERSION_QUOTE(...) TALLIX_VERSION_QUOTE_(__VA_ARGS__)
#define TALLIX_VERSION_TEXT TALLIX_VERSION_QUOTE(TALLIX_VERSION_NUMBERS)
// As the tools and the setup program's name write it: "1.0.1.0".
#define TALLIX_VERSION_DOTTED \
  TALLIX_VERSION_QUOTE(TALLIX_VERSION_MAJOR.TALLIX_VERSION_MINOR.TALLIX_VERSION_PATCH.TALLIX_VERSION_BUILD)
