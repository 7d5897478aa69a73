# Chart.js 2.9.3 from the npm registry (npm pack into the build tree, its licence kept beside it),
# made a QML script module by our prelude and epilogue and added to the core tree under
# "qrc:/core/components/ChartView/". KORVANE_CHARTJS_TARBALL names a local chart.js-2.9.3.tgz
# instead (for a machine without the registry); npm's cache is tried first, the registry with a
# short time-out.
set(chart_dir ${CMAKE_BINARY_DIR}/third-party/chartjs)
set(chart_archive ${chart_dir}/chart.js-2.9.3.tgz)
# The archive's digest is pinned: a download that differs is refused, never built in.
set(chart_archive_sha256 fc0f8f49650063670e19ea1570c4658f7a6a93ed5b48d262d6157f57a6e22fc9)
if(EXISTS ${chart_archive})
  file(SHA256 ${chart_archive} chart_digest)
  if(NOT chart_digest STREQUAL chart_archive_sha256)
    file(REMOVE_RECURSE ${chart_dir})
  endif()
endif()
set(KORVANE_CHARTJS_TARBALL "" CACHE FILEPATH "A local chart.js-2.9.3.tgz used instead of the npm registry")
if(NOT EXISTS ${chart_archive})
  file(MAKE_DIRECTORY ${chart_dir})
  if(KORVANE_CHARTJS_TARBALL)
    if(NOT EXISTS ${KORVANE_CHARTJS_TARBALL})
      message(FATAL_ERROR "KORVANE_CHARTJS_TARBALL names ${KORVANE_CHARTJS_TARBALL}, which does not exist")
    endif()
    set(chart_source ${KORVANE_CHARTJS_TARBALL})
    file(COPY_FILE ${KORVANE_CHARTJS_TARBALL} ${chart_archive})
  else()
    set(chart_source "npm pack chart.js@2.9.3")
    find_program(KORVANE_NPM npm REQUIRED)
    execute_process(COMMAND ${KORVANE_NPM} pack chart.js@2.9.3 --silent --prefer-offline --fetch-timeout=15000
                            --fetch-retries=1 --fetch-retry-mintimeout=1000 --fetch-retry-maxtimeout=5000
                    WORKING_DIRECTORY ${chart_dir} RESULT_VARIABLE status TIMEOUT 90)
    if(NOT status EQUAL 0 OR NOT EXISTS ${chart_archive})
      message(FATAL_ERROR "npm pack chart.js@2.9.3 failed (${status}): neither npm's cache nor the registry "
                          "gave it. Without the registry, configure with -DKORVANE_CHARTJS_TARBALL=<path of a "
                          "chart.js-2.9.3.tgz> (SHA-256 ${chart_archive_sha256}).")
    endif()
  endif()
  # The archive given is checked as npm's is.
  file(SHA256 ${chart_archive} chart_digest)
  if(NOT chart_digest STREQUAL chart_archive_sha256)
    file(REMOVE_RECURSE ${chart_dir})
    message(FATAL_ERROR "chart.js-2.9.3.tgz from ${chart_source} has SHA-256 ${chart_digest}, "
                        "expected ${chart_archive_sha256}")
  endif()
endif()
# Unpacked whenever the library is missing, also from an archive kept by an earlier configure.
if(NOT EXISTS ${chart_dir}/package/dist/Chart.js OR NOT EXISTS ${chart_dir}/package/LICENSE.md)
  file(REMOVE_RECURSE ${chart_dir}/package)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf ${chart_archive} WORKING_DIRECTORY ${chart_dir}
                  RESULT_VARIABLE unpacked)
  if(NOT unpacked EQUAL 0 OR NOT EXISTS ${chart_dir}/package/dist/Chart.js)
    message(FATAL_ERROR "${chart_archive} could not be unpacked (${unpacked})")
  endif()
endif()
set(chart_view ${CMAKE_CURRENT_LIST_DIR})
file(READ ${chart_view}/ChartScript.prelude.js prelude)
file(READ ${chart_dir}/package/dist/Chart.js library)
file(READ ${chart_view}/ChartScript.epilogue.js epilogue)
file(CONFIGURE OUTPUT ${chart_dir}/Chart.js CONTENT "${prelude}${library}${epilogue}" @ONLY)
file(COPY_FILE ${chart_dir}/package/LICENSE.md ${chart_dir}/LICENSE.md ONLY_IF_DIFFERENT)
file(CONFIGURE OUTPUT ${chart_dir}/chart.qrc CONTENT [=[<!DOCTYPE RCC>
<RCC version="1.0">
  <qresource prefix="/core/components/ChartView">
    <file alias="Chart.qml">@chart_view@/Chart.qml</file>
    <file alias="Chart.js">Chart.js</file>
    <file alias="LICENSE.md">LICENSE.md</file>
  </qresource>
</RCC>
]=] @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${chart_view}/ChartScript.prelude.js ${chart_view}/ChartScript.epilogue.js)
korvane_ui_resources(TREE core QRC ${chart_dir}/chart.qrc)
