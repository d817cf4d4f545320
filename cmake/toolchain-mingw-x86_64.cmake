# Cross build for 64-bit Windows (the 64-bit player, Vista x64 onwards).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TALLIX_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
