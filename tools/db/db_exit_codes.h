// tallix-db's exit status, the same for every command.
#pragma once

namespace tallix {

constexpr int kExitDone = 0;        // also a dry run
constexpr int kExitDamaged = 1;     // export, check: the file is damaged
constexpr int kExitNotWritten = 1;  // the database file could not be written; the old one is kept
constexpr int kExitUsage = 2;       // and bad input, no file or value, a file that cannot be read or is damaged
constexpr int kExitRefused = 3;     // the plug-in is running, the file changed meanwhile...
constexpr int kExitOtherVersion = 4;
constexpr int kExitNoLibrary = 5;  // import-library: the player's library cannot be read
// A change was written, but a plug-in object came to live meanwhile: it may
// have loaded the old file and save over the change when the player closes.
constexpr int kExitPlayerStarted = 6;

}  // namespace tallix
