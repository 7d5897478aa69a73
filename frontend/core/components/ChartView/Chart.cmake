# Chart.js 2.9.3 from the npm registry (npm pack into the build tree, its licence kept beside it),
# made a QML script module by our prelude and epilogue and added to the core tree under
# "qrc:/core/components/ChartView/".
set(chart_dir ${CMAKE_BINARY_DIR}/third-party/chartjs)
set(chart_archive ${chart_dir}/chart.js-2.9.3.tgz)
if(NOT EXISTS ${chart_archive})
  find_program(KORVANE_NPM npm REQUIRED)
  file(MAKE_DIRECTORY ${chart_dir})
  execute_process(COMMAND ${KORVANE_NPM} pack chart.js@2.9.3 --silent
                  WORKING_DIRECTORY ${chart_dir} RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT EXISTS ${chart_archive})
    message(FATAL_ERROR "npm pack chart.js@2.9.3 failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf ${chart_archive} WORKING_DIRECTORY ${chart_dir})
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
