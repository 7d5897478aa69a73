# The English catalogue "en_US_develop.qm", made from the interface's sources: lupdate collects
# the keys, each key's English text is its disambiguation less a leading "word#", lrelease
# compiles it. It lies beside korvane-panelui (KORVANE_PANELUI_DIR), the unit's working
# directory, where the program opens it by bare name. No German catalogue exists.
find_program(KORVANE_LUPDATE NAMES lupdate-qt5 lupdate PATHS /usr/lib/qt5/bin REQUIRED)
find_program(KORVANE_LRELEASE NAMES lrelease-qt5 lrelease PATHS /usr/lib/qt5/bin REQUIRED)
set(KORVANE_PANELUI_DIR ${CMAKE_BINARY_DIR}/frontend/app CACHE INTERNAL "Directory of korvane-panelui")
set(KORVANE_ENGLISH_CATALOGUE ${KORVANE_PANELUI_DIR}/en_US_develop.qm CACHE INTERNAL "English catalogue")

add_executable(korvane_ui_english_catalogue ${CMAKE_CURRENT_LIST_DIR}/EnglishCatalogue.cpp)
target_link_libraries(korvane_ui_english_catalogue PRIVATE Qt5::Core)

file(GLOB_RECURSE KORVANE_UI_TRANSLATED_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/frontend/*.cpp ${PROJECT_SOURCE_DIR}/frontend/*.h ${PROJECT_SOURCE_DIR}/frontend/*.qml)
list(FILTER KORVANE_UI_TRANSLATED_SOURCES EXCLUDE REGEX "/tests/")
set(keys_ts ${CMAKE_CURRENT_BINARY_DIR}/en_US_develop_keys.ts)
set(english_ts ${CMAKE_CURRENT_BINARY_DIR}/en_US_develop.ts)
set(sources_list ${CMAKE_CURRENT_BINARY_DIR}/translated_sources.lst)
string(REPLACE ";" "\n" sources_text "${KORVANE_UI_TRANSLATED_SOURCES}")
file(WRITE ${sources_list} "${sources_text}\n")
set(lupdate_list ${CMAKE_CURRENT_BINARY_DIR}/lupdate_sources.lst)
add_custom_command(OUTPUT ${KORVANE_ENGLISH_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -D LIST=${sources_list} -D OUT_DIR=${CMAKE_CURRENT_BINARY_DIR}/lupdate_qml
          -D OUT_LIST=${lupdate_list} -P ${CMAKE_CURRENT_LIST_DIR}/QmlForLupdate.cmake
  COMMAND ${KORVANE_LUPDATE} -silent -no-obsolete -locations none -source-language en_US -target-language en_US
          @${lupdate_list} -ts ${keys_ts}
  COMMAND korvane_ui_english_catalogue ${keys_ts} ${english_ts}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_PANELUI_DIR}
  COMMAND ${KORVANE_LRELEASE} -silent ${english_ts} -qm ${KORVANE_ENGLISH_CATALOGUE}
  DEPENDS ${KORVANE_UI_TRANSLATED_SOURCES} korvane_ui_english_catalogue ${CMAKE_CURRENT_LIST_DIR}/QmlForLupdate.cmake
  COMMENT "English catalogue of the touch interface" VERBATIM)
add_custom_target(korvane_ui_english_catalogue_qm ALL DEPENDS ${KORVANE_ENGLISH_CATALOGUE})
