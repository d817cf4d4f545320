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

# tallix_add_program(NAME SOURCE LIBS...): a console program that ships, at
# the stable path of the shipping build folder, beside TallixServer.dll.
function(tallix_add_program name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -municode)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# tallix_collect_below(DIR PROPERTY OUT): a directory property (its targets,
# its tests) of DIR and of every folder below it, in one list.
function(tallix_collect_below dir property out)
  get_property(items DIRECTORY ${dir} PROPERTY ${property})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tallix_collect_below(${subdir} ${property} sub_items)
    list(APPEND items ${sub_items})
  endforeach()
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# Fails the configuration when a target outside tests/, bench/ and fuzz/ (what
# ships, and the libraries it is built from) links, directly or through
# another library, a target defined under tests/, or a project library that
# this build does not define (in a shipping build tests/ is not there).
function(tallix_find_test_link target chain out)
  set(found "")
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  foreach(item IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(TARGET ${item})
      get_target_property(imported ${item} IMPORTED)
      if(imported)
        continue()
      endif()
      get_target_property(dir ${item} SOURCE_DIR)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${dir}" NORMALIZE in_project)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
      if(in_project AND rel MATCHES "^tests(/|$)")
        set(found "${chain} -> ${item} (defined in ${rel})")
      else()
        tallix_find_test_link(${item} "${chain} -> ${item}" found)
      endif()
    elseif(item MATCHES "^tallix_")
      set(found "${chain} -> ${item} (no such library in this build)")
    endif()
    if(found)
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(tallix_check_no_test_links)
  tallix_collect_below(${PROJECT_SOURCE_DIR} BUILDSYSTEM_TARGETS targets)
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(rel MATCHES "^(tests|bench|fuzz)(/|$)" OR rel MATCHES "^\\.\\.")
      continue()
    endif()
    tallix_find_test_link(${target} ${target} found)
    if(found)
      message(FATAL_ERROR "What ships must not be built from tests/: ${found}")
    endif()
  endforeach()
endfunction()
