# Shared by the per-architecture toolchain files: mingw-w64 for Windows, with
# Wine as the emulator so that ctest runs every Windows test under Wine.
#
# TALLIX_THREAD_MODEL picks the compiler's thread model. What ships is built
# with "win32": no threading library is linked into the player's process. The
# test trees use "posix", which GoogleTest needs for std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT TALLIX_THREAD_MODEL)
  set(TALLIX_THREAD_MODEL win32)
endif()
# try_compile projects read the toolchain file again: hand the choice on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TALLIX_THREAD_MODEL)

set(CMAKE_C_COMPILER ${TALLIX_MINGW_PREFIX}-gcc-${TALLIX_THREAD_MODEL})
set(CMAKE_CXX_COMPILER ${TALLIX_MINGW_PREFIX}-g++-${TALLIX_THREAD_MODEL})
set(CMAKE_RC_COMPILER ${TALLIX_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TALLIX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(TALLIX_WINE wine REQUIRED)
# Through a runner that fails a test program cut short (scripts/run-windows-test).
get_filename_component(TALLIX_WINDOWS_TEST_RUNNER ${CMAKE_CURRENT_LIST_DIR}/../scripts/run-windows-test ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TALLIX_WINDOWS_TEST_RUNNER})
