# Shared helpers for the per-layer library targets.

function(tesmor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# tesmor_layer(NAME DEPS dep...) makes the library tesmor_NAME from every
# .cpp/.h in the calling folder. Each layer depends only on layers below it.
function(tesmor_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(tesmor_${name} STATIC ${sources})
  target_include_directories(tesmor_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                                   ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(tesmor_${name} PUBLIC ${ARG_DEPS})
  set_target_properties(tesmor_${name} PROPERTIES LINKER_LANGUAGE CXX)
  tesmor_warnings(tesmor_${name})
endfunction()
