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
  set(properties LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 30
                       PROPERTIES ${properties})
endfunction()
