# korvane_ui_resources(TREE core|main|sensor QRC <file>...)
# Adds a feature folder's .qrc files to one of the interface's resource trees. A tree is one rcc
# collection of all its .qrc files (their prefixes and aliases give the URLs), built once every
# folder has been read as the object library korvane_ui_tree_<tree>. Linked into a program, its
# static initialiser registers the tree when the program is loaded and releases it at exit.
find_program(KORVANE_RCC NAMES rcc-qt5 rcc PATHS /usr/lib/qt5/bin /usr/lib/x86_64-linux-gnu/qt5/bin
             REQUIRED)

function(korvane_ui_resources)
  cmake_parse_arguments(ARG "" "TREE" "QRC" ${ARGN})
  if(NOT ARG_TREE MATCHES "^(core|main|sensor)$")
    message(FATAL_ERROR "korvane_ui_resources: TREE must be core, main or sensor")
  endif()
  set(files "")
  foreach(qrc IN LISTS ARG_QRC)
    get_filename_component(qrc ${qrc} ABSOLUTE)
    list(APPEND files ${qrc})
  endforeach()
  get_property(known GLOBAL PROPERTY KORVANE_UI_TREE_${ARG_TREE} SET)
  set_property(GLOBAL APPEND PROPERTY KORVANE_UI_TREE_${ARG_TREE} ${files})
  if(NOT known)
    # Deferred arguments are read when the call runs, so the tree's name is written in.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _korvane_ui_make_tree ${ARG_TREE})")
  endif()
endfunction()

function(_korvane_ui_make_tree tree)
  get_property(qrcs GLOBAL PROPERTY KORVANE_UI_TREE_${tree})
  execute_process(COMMAND ${KORVANE_RCC} --list ${qrcs} OUTPUT_VARIABLE listed
                  RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "rcc cannot read the ${tree} tree: ${qrcs}")
  endif()
  string(REPLACE "\n" ";" listed "${listed}")
  set(output ${CMAKE_BINARY_DIR}/ui-trees/qrc_korvane_ui_${tree}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${KORVANE_RCC} --name korvane_ui_${tree} --output ${output} ${qrcs}
    DEPENDS ${qrcs} ${listed}
    COMMENT "Resource tree ${tree}" VERBATIM)
  add_library(korvane_ui_tree_${tree} OBJECT ${output})
  target_link_libraries(korvane_ui_tree_${tree} PRIVATE Qt5::Core)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrcs})
endfunction()
