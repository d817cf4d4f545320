# The maker's web address, one setting for everything that shows or opens it:
# string 104 of TallixServer.dll and the properties dialog's link, the
# window's About and Help, and the setup (its welcome page, its Add/Remove
# Programs entry, its signature). A publisher sets it before a release, in
# each shipping build folder (make TALLIX_WEB_ADDRESS=... does both).
#
# A shipping build writes it to generated/tallix_web_address.h, which
# ui/property_dialog_ids.h includes, and to web-address.txt, which the
# installer's scripts read from the shipping folder. A test build takes the
# address of the shipping build whose files it tests.
set(TALLIX_WEB_ADDRESS_DEFAULT "https://tallix.example.org/")
set(TALLIX_WEB_ADDRESS "${TALLIX_WEB_ADDRESS_DEFAULT}" CACHE STRING
    "The maker's web address, shown and opened by the plug-in, the window and the setup")

if(TALLIX_SHIPPED_DIR AND EXISTS ${TALLIX_SHIPPED_DIR}/CMakeCache.txt)
  load_cache(${TALLIX_SHIPPED_DIR} READ_WITH_PREFIX tallix_shipped_ TALLIX_WEB_ADDRESS)
  if(DEFINED tallix_shipped_TALLIX_WEB_ADDRESS)
    set(TALLIX_WEB_ADDRESS "${tallix_shipped_TALLIX_WEB_ADDRESS}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TALLIX_SHIPPED_DIR}/CMakeCache.txt)
endif()

# It goes unchanged into a C string, a resource script and an NSIS string:
# no quotes, backslashes, dollar signs or spaces.
if(NOT TALLIX_WEB_ADDRESS MATCHES "^https?://[A-Za-z0-9._~:/?#@!&()*+,;=%-]+$")
  message(FATAL_ERROR "TALLIX_WEB_ADDRESS '${TALLIX_WEB_ADDRESS}' is no http or https address of plain characters")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/tallix_web_address.h.in
               ${CMAKE_BINARY_DIR}/generated/tallix_web_address.h @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web-address.txt CONTENT "@TALLIX_WEB_ADDRESS@\n" @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
