# How a program of the suite is built; SUITE_DIR must be set first.
#
# The programs find each other and their data files in their current
# directory, so the suite folder is installed whole, in one place, and the
# `suite` target builds just what goes into it.

set(SUITE_INSTALL_DIR lib/deskutils)
if(NOT TARGET suite)
  add_custom_target(suite)
endif()

function(deskutils_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE deskutils_platform)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION ${SUITE_INSTALL_DIR})
  add_dependencies(suite ${name})
endfunction()

# A data file a program reads from the suite folder.
function(deskutils_suite_file file)
  configure_file(${file} ${SUITE_DIR}/${file} COPYONLY)
  install(FILES ${file} DESTINATION ${SUITE_INSTALL_DIR})
endfunction()

# A program folder: its logic in <area>_lib (every source but main.cpp, so
# the tests can link it) and the program built from main.cpp.
function(deskutils_program_area area target)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${area}_lib STATIC ${sources})
  target_include_directories(${area}_lib PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${area}_lib PUBLIC deskutils_platform)
  deskutils_program(${target} main.cpp)
  target_link_libraries(${target} PRIVATE ${area}_lib)
endfunction()
