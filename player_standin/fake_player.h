// The fake player: a core with a connection point and media items driven by
// attribute tables. Tests and the player simulator include this one header.
#pragma once

#include "tests/fakes/fake_connection_point.h"
#include "tests/fakes/fake_core.h"
#include "tests/fakes/fake_library.h"
#include "tests/fakes/fake_media.h"
