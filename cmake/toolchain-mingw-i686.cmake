# Cross build for 32-bit Windows (the 32-bit player, XP SP3 onwards).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TALLIX_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
