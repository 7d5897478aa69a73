# korvane_add_test(<name> LABEL unit|db|e2e SOURCES <src>... [LIBS <lib>...] [TIMEOUT s]
#                  [RESOURCE_LOCK <name>])
# One GoogleTest binary per call. Each of its cases is registered with CTest as
# "<name>.<Suite>.<Case>" (parameterised: "<name>.<Prefix>/<Suite>.<Case>/<index>"), discovered
# when ctest runs, so that ctest -R picks single cases and runs them in parallel, every case in
# a process of its own. LABEL, TIMEOUT and RESOURCE_LOCK
# hold for every case; RESOURCE_LOCK serialises the cases that share one machine-wide resource
# (korvane-ledgerd's locks, one simulator or port for a whole binary).
enable_testing()
include(GoogleTest)
# Every case runs with HOME in the build tree, so that the log files and settings services and
# tests write below the home directory stay out of the developer's own.
set(KORVANE_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
file(MAKE_DIRECTORY ${KORVANE_TEST_HOME})
function(korvane_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  # korvane_testsupport brings its own main with a Qt application object.
  if(NOT "korvane_testsupport" IN_LIST ARG_LIBS)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(properties LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT HOME=${KORVANE_TEST_HOME})
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 30
                       PROPERTIES ${properties})
endfunction()

# Qt tests. Each test function of a QtTest binary or of a Qt Quick Test runner is one CTest case,
# "<name>.<function>" (Quick tests: "<name>.<TestCase>::<function>"), found after the build by
# asking the binary for its "-functions" (cmake/KorvaneQtDiscover.cmake). The cases run with the
# offscreen platform and Qt Quick's software back-end; GRAB cases run on a private X server
# instead (xvfb-run -a), since offscreen grabs are empty, and write their pictures below
# $KORVANE_TEST_ARTIFACTS (build/test-artifacts/ui/<ARTIFACTS>).
set(KORVANE_QT_DISCOVER ${CMAKE_CURRENT_LIST_DIR}/KorvaneQtDiscover.cmake)
set(KORVANE_TEST_ARTIFACTS_ROOT ${CMAKE_BINARY_DIR}/test-artifacts/ui)

function(_korvane_qt_discover name target)
  cmake_parse_arguments(ARG "" "GRAB;LABEL;TIMEOUT;INPUT;ARTIFACTS;RESOURCE_LOCK" "DEPENDS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  if(NOT ARG_ARTIFACTS)
    set(ARG_ARTIFACTS ${name})
  endif()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_cases.cmake)
  add_custom_command(OUTPUT ${include_file}
    COMMAND ${CMAKE_COMMAND} -D BINARY=$<TARGET_FILE:${target}> -D INPUT=${ARG_INPUT}
            -D PREFIX=${name} -D LABEL=${ARG_LABEL} -D TIMEOUT=${ARG_TIMEOUT} -D GRAB=${ARG_GRAB}
            -D ARTIFACTS=${KORVANE_TEST_ARTIFACTS_ROOT}/${ARG_ARTIFACTS} -D OUTPUT=${include_file}
            -D LOCK=${ARG_RESOURCE_LOCK} -D HOME=${KORVANE_TEST_HOME}
            -P ${KORVANE_QT_DISCOVER}
    DEPENDS ${target} ${KORVANE_QT_DISCOVER} ${ARG_DEPENDS}
    COMMENT "Listing the test functions of ${name}" VERBATIM)
  add_custom_target(${name}_cases ALL DEPENDS ${include_file})
  # As GoogleTest's discovery does: a listing not made yet is one case named after the target
  # that makes it, "<name>_cases_NOT_BUILT", which fails (scripts/test.sh names it).
  set(guard_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${guard_file}
    "if(EXISTS [=[${include_file}]=])\n  include([=[${include_file}]=])\n"
    "else()\n  add_test(${name}_cases_NOT_BUILT ${name}_cases_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${guard_file})
endfunction()

# korvane_qt_test(<name> SOURCES <src>... [LIBS <lib>...] [LABEL l] [TIMEOUT s] [GRAB]
#                 [ARTIFACTS <folder>] [RESOURCE_LOCK <name>])
function(korvane_qt_test name)
  cmake_parse_arguments(ARG "GRAB" "LABEL;TIMEOUT;ARTIFACTS;RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test)
  _korvane_qt_discover(${name} ${name} LABEL "${ARG_LABEL}" TIMEOUT "${ARG_TIMEOUT}" GRAB "${ARG_GRAB}"
                       ARTIFACTS "${ARG_ARTIFACTS}" RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
endfunction()

# korvane_qml_test(<name> RUNNER <target> INPUT <dir of tst_*.qml> [LABEL l] [TIMEOUT s] [GRAB]
#                  [ARTIFACTS <folder>])
# The runner is a Qt Quick Test main that sets the engine up as the start-up does.
function(korvane_qml_test name)
  cmake_parse_arguments(ARG "GRAB" "RUNNER;INPUT;LABEL;TIMEOUT;ARTIFACTS" "" ${ARGN})
  get_filename_component(input ${ARG_INPUT} ABSOLUTE)
  file(GLOB_RECURSE qml_files CONFIGURE_DEPENDS ${input}/*.qml)
  _korvane_qt_discover(${name} ${ARG_RUNNER} INPUT ${input} LABEL "${ARG_LABEL}" TIMEOUT "${ARG_TIMEOUT}"
                       ARTIFACTS "${ARG_ARTIFACTS}" DEPENDS ${qml_files} GRAB "${ARG_GRAB}")
endfunction()

# korvane_stack_e2e(<name> SOURCES <src>... [LIBS <lib>...] [ARTIFACTS <folder>] [TIMEOUT s])
# The real korvane-panelui under Xvfb beside the services ServiceStack starts (korvane-sim,
# korvane-probelinkd, korvane-sysgovd on its stand-ins, korvane-ledgerd, the updater's and the
# master service's stand-ins); label e2e.
function(korvane_stack_e2e name)
  cmake_parse_arguments(ARG "" "ARTIFACTS;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  korvane_qt_test(${name} SOURCES ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/frontend/app/tests/ServiceStack.cpp
                  LIBS ${ARG_LIBS} korvane_ui_clients korvane_framework korvane_testsupport Qt5::Gui
                  LABEL e2e GRAB ARTIFACTS "${ARG_ARTIFACTS}" TIMEOUT "${ARG_TIMEOUT}" RESOURCE_LOCK korvane-ledgerd)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/frontend/app/tests)
  target_compile_definitions(${name} PRIVATE
    KORVANE_PANELUI="$<TARGET_FILE:korvane-panelui>"
    KORVANE_SIM_PATH="$<TARGET_FILE:korvane-sim>" KORVANE_PROBELINKD_PATH="$<TARGET_FILE:korvane-probelinkd>"
    KORVANE_SYSGOVD_PATH="$<TARGET_FILE:korvane-sysgovd>" KORVANE_LEDGERD_PATH="$<TARGET_FILE:korvane-ledgerd>"
    KORVANE_UPDATER_SIM_PATH="$<TARGET_FILE:korvane-updater-sim>" KORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVANE_KEYSTONE_SIM_PATH="$<TARGET_FILE:korvane-keystone-sim>"
    KORVANE_PLATFORM_BIN="${KORVANE_PLATFORM_BIN}")
  add_dependencies(${name} korvane-panelui korvane-sim korvane-probelinkd korvane-sysgovd korvane-ledgerd
                   korvane-updater-sim korvane-keystone-sim)
endfunction()
