# How a program of the suite is built; SUITE_DIR must be set first.

function(deskutils_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE deskutils_platform)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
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
