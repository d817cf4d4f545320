// The fake player: a core with a connection point and media items driven by
// attribute tables. Tests and the player simulator include this one header.
#pragma once

#include "player_standin/fake_connection_point.h"
#include "player_standin/fake_core.h"
#include "player_standin/fake_library.h"
#include "player_standin/fake_media.h"
#include "player_standin/fake_media_collection.h"
