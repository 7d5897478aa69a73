# cmake -D LIST=<file of sources> -D OUT_DIR=<dir> -D OUT_LIST=<file> -P QmlForLupdate.cmake
# lupdate 5.15 cannot parse optional chaining ("?.") and nullish coalescing ("??") and then
# drops every key of the document. It reads copies of the QML documents with these operators
# written as "." and "||", which leaves the qsTr calls as they are.
file(STRINGS ${LIST} sources)
file(MAKE_DIRECTORY ${OUT_DIR})
set(listed "")
set(index 0)
foreach(source IN LISTS sources)
  if(source MATCHES "\\.qml$")
    file(READ ${source} text)
    string(REPLACE "?." "." text "${text}")
    string(REPLACE "??" "||" text "${text}")
    get_filename_component(name ${source} NAME)
    # The document name is the translation context: each copy keeps it, in a folder of its own.
    set(copy ${OUT_DIR}/${index}/${name})
    file(WRITE ${copy} "${text}")
    math(EXPR index "${index} + 1")
    string(APPEND listed "${copy}\n")
  else()
    string(APPEND listed "${source}\n")
  endif()
endforeach()
file(WRITE ${OUT_LIST} "${listed}")
