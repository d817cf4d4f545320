# Windows tests run under Wine in a private prefix inside the build tree,
# created once by a CTest fixture and stopped by another at the end: the
# prefix's wineserver runs from the first fixture to the last. The
# prefix is a Windows of the build's own bitness: a 64-bit prefix is a 64-bit
# Windows with WoW64, as most users' machines are.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TALLIX_WINEARCH win64)
else()
  set(TALLIX_WINEARCH win32)
endif()
set(TALLIX_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# A test program stops at its first failed test: one fault shows at once,
# not after every later test has run into its waits as well.
set(TALLIX_GTEST_ENV "GTEST_FAIL_FAST=1")
set(TALLIX_WINE_ENV "WINEPREFIX=${TALLIX_WINEPREFIX};WINEARCH=${TALLIX_WINEARCH};WINEDEBUG=-all;${TALLIX_GTEST_ENV}")
# No Wine test may hang the run: a crash ends its process (the prefix has no
# automatic debugger) and anything else stuck ends at this limit.
set(TALLIX_WINE_TEST_TIMEOUT 120 CACHE STRING "Seconds one Windows test may take")

add_test(NAME wine_prefix_setup
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-prefix-setup ${TALLIX_WINEPREFIX} ${CMAKE_BINARY_DIR} keep-server)
set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wineprefix ENVIRONMENT "${TALLIX_WINE_ENV}"
                     TIMEOUT 300)
add_test(NAME wine_prefix_stop COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-prefix-stop)
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wineprefix ENVIRONMENT "${TALLIX_WINE_ENV}"
                     TIMEOUT 60)

# A second prefix, a 64-bit Windows apart from this build's, so that its
# tests run beside the others: the 64-bit test build runs both builds side by
# side there (TALLIX_SHIPPED32_DIR), the 32-bit one its programs as 32-bit
# programs on a 64-bit Windows, as most users have them.
if(TALLIX_SHIPPED32_DIR OR CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(TALLIX_WOW64_PREFIX ${CMAKE_BINARY_DIR}/wow64-prefix)
  set(TALLIX_WOW64_ENV "WINEPREFIX=${TALLIX_WOW64_PREFIX};WINEARCH=win64;WINEDEBUG=-all;${TALLIX_GTEST_ENV}")
  add_test(NAME wow64_prefix_setup
           COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-prefix-setup ${TALLIX_WOW64_PREFIX} ${CMAKE_BINARY_DIR}
                   keep-server)
  set_tests_properties(wow64_prefix_setup PROPERTIES FIXTURES_SETUP wow64prefix
                       ENVIRONMENT "${TALLIX_WOW64_ENV}" TIMEOUT 300)
  add_test(NAME wow64_prefix_stop COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-prefix-stop)
  set_tests_properties(wow64_prefix_stop PROPERTIES FIXTURES_CLEANUP wow64prefix
                       ENVIRONMENT "${TALLIX_WOW64_ENV}" TIMEOUT 60)
endif()

# tallix_add_wine_test(NAME SOURCES ... LIBS ... [PARALLEL_SAFE])
# Every process of the prefix shares the named objects and the application-data
# folder, so tests are serialised unless they touch neither (PARALLEL_SAFE).
function(tallix_add_wine_test name)
  cmake_parse_arguments(ARG "PARALLEL_SAFE;NO_GTEST_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest gmock)
  if(NOT ARG_NO_GTEST_MAIN)
    target_link_libraries(${name} PRIVATE gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  tallix_wine_test_properties(${name} ${ARG_PARALLEL_SAFE})
endfunction()

# For tests added with add_test directly (scripts, several programs).
function(tallix_wine_test_properties name parallel_safe)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wineprefix ENVIRONMENT "${TALLIX_WINE_ENV}"
                       TIMEOUT ${TALLIX_WINE_TEST_TIMEOUT})
  if(NOT parallel_safe)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wineprefix_state)
  endif()
endfunction()
