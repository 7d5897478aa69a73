# The catalogues of the touch interface, made from its sources: lupdate collects the keys, each
# key's English text is its disambiguation less a leading "word#", lrelease compiles them.
# "en_US_develop.qm" and "en_US.qm" hold the English texts, "de_DE.qm" the German ones of
# de_DE.tsv (key, TAB, text; English where a key has none). They lie beside korvane-panelui
# (KORVANE_PANELUI_DIR), where the language controller finds them.
find_program(KORVANE_LUPDATE NAMES lupdate-qt5 lupdate PATHS /usr/lib/qt5/bin REQUIRED)
find_program(KORVANE_LRELEASE NAMES lrelease-qt5 lrelease PATHS /usr/lib/qt5/bin REQUIRED)
set(KORVANE_PANELUI_DIR ${CMAKE_BINARY_DIR}/frontend/app CACHE INTERNAL "Directory of korvane-panelui")
set(KORVANE_ENGLISH_CATALOGUE ${KORVANE_PANELUI_DIR}/en_US_develop.qm CACHE INTERNAL "English catalogue")
set(KORVANE_US_CATALOGUE ${KORVANE_PANELUI_DIR}/en_US.qm CACHE INTERNAL "English catalogue of the language list")
set(KORVANE_GERMAN_CATALOGUE ${KORVANE_PANELUI_DIR}/de_DE.qm CACHE INTERNAL "German catalogue")
set(KORVANE_GERMAN_TABLE ${CMAKE_CURRENT_LIST_DIR}/de_DE.tsv)

add_executable(korvane_ui_english_catalogue ${CMAKE_CURRENT_LIST_DIR}/EnglishCatalogue.cpp)
target_link_libraries(korvane_ui_english_catalogue PRIVATE Qt5::Core)

file(GLOB_RECURSE KORVANE_UI_TRANSLATED_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/frontend/*.cpp ${PROJECT_SOURCE_DIR}/frontend/*.h ${PROJECT_SOURCE_DIR}/frontend/*.qml)
list(FILTER KORVANE_UI_TRANSLATED_SOURCES EXCLUDE REGEX "/tests/")
set(keys_ts ${CMAKE_CURRENT_BINARY_DIR}/en_US_develop_keys.ts)
set(KORVANE_UI_KEYS_TS ${keys_ts} CACHE INTERNAL "Keys of the touch interface with their English texts")
set(english_ts ${CMAKE_CURRENT_BINARY_DIR}/en_US_develop.ts)
set(german_ts ${CMAKE_CURRENT_BINARY_DIR}/de_DE.ts)
set(sources_list ${CMAKE_CURRENT_BINARY_DIR}/translated_sources.lst)
string(REPLACE ";" "\n" sources_text "${KORVANE_UI_TRANSLATED_SOURCES}")
file(WRITE ${sources_list} "${sources_text}\n")
set(lupdate_list ${CMAKE_CURRENT_BINARY_DIR}/lupdate_sources.lst)
add_custom_command(OUTPUT ${KORVANE_ENGLISH_CATALOGUE} ${KORVANE_US_CATALOGUE} ${KORVANE_GERMAN_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -D LIST=${sources_list} -D OUT_DIR=${CMAKE_CURRENT_BINARY_DIR}/lupdate_qml
          -D OUT_LIST=${lupdate_list} -P ${CMAKE_CURRENT_LIST_DIR}/QmlForLupdate.cmake
  COMMAND ${KORVANE_LUPDATE} -silent -no-obsolete -locations none -source-language en_US -target-language en_US
          -I ${PROJECT_SOURCE_DIR}
          @${lupdate_list} -ts ${keys_ts}
  COMMAND korvane_ui_english_catalogue ${keys_ts} ${english_ts}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_PANELUI_DIR}
  COMMAND ${KORVANE_LRELEASE} -silent ${english_ts} -qm ${KORVANE_ENGLISH_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -E copy ${KORVANE_ENGLISH_CATALOGUE} ${KORVANE_US_CATALOGUE}
  COMMAND korvane_ui_english_catalogue ${keys_ts} ${german_ts} ${KORVANE_GERMAN_TABLE}
  COMMAND ${KORVANE_LRELEASE} -silent ${german_ts} -qm ${KORVANE_GERMAN_CATALOGUE}
  DEPENDS ${KORVANE_UI_TRANSLATED_SOURCES} korvane_ui_english_catalogue ${CMAKE_CURRENT_LIST_DIR}/QmlForLupdate.cmake
          ${KORVANE_GERMAN_TABLE}
  COMMENT "English catalogue of the touch interface" VERBATIM)
add_custom_target(korvane_ui_english_catalogue_qm ALL
                  DEPENDS ${KORVANE_ENGLISH_CATALOGUE} ${KORVANE_US_CATALOGUE} ${KORVANE_GERMAN_CATALOGUE})
