# Flags shared by every target of the project (not by GoogleTest's own).
macro(tallix_project_flags)
  add_compile_options(-Wall -Wextra -Werror)
  include_directories(${PROJECT_SOURCE_DIR})
  if(WIN32)
    # The oldest Windows each build runs on: XP SP3 for the 32-bit player,
    # Vista x64 for the 64-bit one. The headers then hide what they lack.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(TALLIX_WINNT 0x0600)
    else()
      set(TALLIX_WINNT 0x0501)
    endif()
    add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
      _WIN32_WINNT=${TALLIX_WINNT} WINVER=${TALLIX_WINNT})
    # One file to copy: the C++ runtime goes into every binary. In a shipping
    # build (win32 thread model) no threading library comes along.
    add_link_options(-static -static-libgcc -static-libstdc++)
    if(TALLIX_SHIPPING)
      # The same sources give the same bytes in any folder at any time: no
      # link time in the headers, no build folder in what the compiler writes.
      add_link_options(-Wl,--no-insert-timestamp)
      add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=;-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
    endif()
  endif()
  if(TALLIX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endmacro()

# A GoogleTest executable of the native build or of the Windows build; under
# Windows it runs under Wine (see TallixWineTests.cmake for the options).
function(tallix_add_native_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest gmock gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
