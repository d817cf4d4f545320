// Whether a plug-in object lives: it holds the server mutex for its whole
// life, and the name goes when it closes the handle at its release, after it
// has saved the database file.
#pragma once

namespace tallix {

// True also when the mutex exists but may not be opened (another user's
// session cannot own this user's file, but an import must not guess).
bool PluginObjectLives() noexcept;

}  // namespace tallix
