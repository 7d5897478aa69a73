# Writes one add_test per test function of a QtTest binary or Qt Quick Test runner.
# Arguments (-D): BINARY, INPUT (Quick tests' folder, empty for QtTest), PREFIX, LABEL, TIMEOUT,
# GRAB (true: run under xvfb-run), LOCK (a resource the cases share, or empty), ARTIFACTS, HOME
# (the cases' home directory), OUTPUT.
set(input_args "")
if(INPUT)
  set(input_args -input ${INPUT})
endif()
# Leak checks are off while listing: under AddressSanitizer a leak report at exit would end the
# process before the listing on standard output is flushed. The listing runs in the cases' home,
# so that what Qt caches while loading the QML files stays out of the real one.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${HOME} QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
          ASAN_OPTIONS=detect_leaks=0 ${BINARY} ${input_args} -functions
  OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BINARY} -functions failed (${status}):\n${listed}\n${errors}")
endif()
# Quick Test runners list their functions on standard error.
string(REPLACE "\n" ";" lines "${listed}\n${errors}")
set(environment "QT_QUICK_BACKEND=software" "KORVANE_TEST_ARTIFACTS=${ARTIFACTS}" "HOME=${HOME}")
set(launcher "")
set(locks ${LOCK})
if(GRAB)
  # xvfb-run -a picks its display number racily: one private X server at a time.
  list(APPEND locks xvfb)
  list(APPEND environment "QT_QPA_PLATFORM=xcb")
  set(launcher "xvfb-run -a -s [=[-screen 0 1280x800x24]=]")
else()
  list(APPEND environment "QT_QPA_PLATFORM=offscreen")
endif()
set(lock "")
if(locks)
  set(lock "RESOURCE_LOCK [=[${locks}]=]")
endif()
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(NOT line MATCHES "^([A-Za-z0-9_:]+)\\(\\)$")
    continue()
  endif()
  set(function ${CMAKE_MATCH_1})
  if(function MATCHES "(^|::)(initTestCase|cleanupTestCase|init|cleanup)$")
    continue()
  endif()
  set(test_name "${PREFIX}.${function}")
  string(APPEND script "add_test([=[${test_name}]=] ${launcher} [=[${BINARY}]=] ${input_args} [=[${function}]=])\n")
  string(APPEND script "set_tests_properties([=[${test_name}]=] PROPERTIES LABELS ${LABEL} TIMEOUT ${TIMEOUT} ${lock} ENVIRONMENT [=[${environment}]=])\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${BINARY} lists no test function")
endif()
file(WRITE ${OUTPUT} "${script}")
