# korvane_backend_feature(<name> [RECURSE] LINKS <lib>...)
# The library korvane_backend_<name> of a backend feature folder: every .cpp of the calling
# folder (RECURSE: of its subfolders too, tests/ excepted), built with the backend folder on its
# include path, so that its users include "<feature>/<header>", and with LINKS as PUBLIC links.
# A folder adds what differs (private links, definitions, more sources) after the call.
function(korvane_backend_feature name)
  cmake_parse_arguments(ARG "RECURSE" "" "LINKS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "korvane_backend_feature(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(target korvane_backend_${name})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/tests/")
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()
