# korvane_endtest_screen(<target> COMMAND <end-test command> SOURCES <src>... QRC <qrc>)
# One full-screen production test. It is installed under the name the end-test command line
# starts for its command ("kvn_prod_endtest_" + command).
function(korvane_endtest_screen target)
  cmake_parse_arguments(ARG "" "COMMAND;QRC" "SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES} ${ARG_QRC})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${target} PRIVATE korvane_endtestgui)
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION bin RENAME kvn_prod_endtest_${ARG_COMMAND})
endfunction()
