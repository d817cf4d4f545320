# A Windows test build runs what ships: the DLL and the tools of the shipping
# build folder TALLIX_SHIPPED_DIR, as imported targets under their own names,
# so that tests name them as $<TARGET_FILE:...> whichever tree built them.
function(tallix_shipped_file target kind file)
  if(kind STREQUAL "EXECUTABLE")
    add_executable(${target} IMPORTED GLOBAL)
  else()
    add_library(${target} SHARED IMPORTED GLOBAL)
  endif()
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${TALLIX_SHIPPED_DIR}/${file})
endfunction()

tallix_shipped_file(TallixServer LIBRARY TallixServer.dll)
tallix_shipped_file(tallix-top EXECUTABLE tallix-top.exe)
tallix_shipped_file(tallix-db EXECUTABLE tallix-db.exe)
tallix_shipped_file(tallix-playsim EXECUTABLE tallix-playsim.exe)
tallix_shipped_file(read-block-example EXECUTABLE read-block-example.exe)
tallix_shipped_file(Tallix EXECUTABLE Tallix.exe)
tallix_shipped_file(tallix-history EXECUTABLE tallix-history.exe)

if(NOT EXISTS ${TALLIX_SHIPPED_DIR}/TallixServer.dll)
  message(WARNING "${TALLIX_SHIPPED_DIR}/TallixServer.dll is not built yet: build the shipping folder first")
endif()
