# Flags shared by every target of the project (not by GoogleTest's own).
macro(tallix_project_flags)
  add_compile_options(-Wall -Wextra -Werror)
  include_directories(${PROJECT_SOURCE_DIR})
  if(WIN32)
    add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
    # One file to copy: the C++ runtime and winpthread go into every binary.
    add_link_options(-static -static-libgcc -static-libstdc++)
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
endfunction()
