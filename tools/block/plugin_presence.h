// Whether a plug-in object lives, as a client of the block tells it.
#pragma once

namespace tallix {

// True while a plug-in object lives ("TALLIX_SERVER_MUTEX" exists, or exists
// where this user may not open it): its block is current, and it saves its
// own counts when the player closes, over whatever an import writes.
bool PluginObjectLives() noexcept;

}  // namespace tallix
