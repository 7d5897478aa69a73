# korvane_ui_library(<name> SOURCES <src>... LINKS <lib>...)
# A Qt library of the touch interface, korvane_ui_<name>: its sources run through moc, its
# headers are included from the repository root ("frontend/<folder>/<header>"), and LINKS are its
# PUBLIC links. A folder adds what differs (more sources, definitions, resources) after the call.
function(korvane_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "korvane_ui_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(target korvane_ui_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()
