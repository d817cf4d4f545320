// A GoogleTest program whose first test waits, so that a test of the runner
// can end it midway, as Wine ends the processes of a wineserver that goes.
#include <windows.h>

#include <gtest/gtest.h>

TEST(WaitingProgram, WaitsToBeEnded) { ::Sleep(30000); }

TEST(WaitingProgram, WouldRunAfterwards) {}
