# The nine sounds of the loudspeaker test, made with sox: the tones at their named frequencies,
# short clicks and beeps for the rest. Each chain of a sound (between ":") is set to half volume
# on its own; the last one by the command.
set(KORVANE_TEST_SOUND_DIR ${CMAKE_CURRENT_BINARY_DIR}/sounds CACHE INTERNAL "sounds of the loudspeaker test")
set(sound_recipes
  "tone_500Hz|synth 1 sine 500"
  "tone_1000Hz|synth 1 sine 1000"
  "tone_2000Hz|synth 1 sine 2000"
  "tone_4000Hz|synth 1 sine 4000"
  "CantinaBand3|synth 0.25 pluck 440 vol 0.5 : synth 0.25 pluck 554 vol 0.5 : synth 0.5 pluck 659"
  "click|synth 0.02 square 2000 fade 0 0.02 0.015"
  "endMeasurement|synth 0.15 sine 880 vol 0.5 : synth 0.25 sine 1320"
  "l_peep|synth 0.12 sine 3000 fade 0 0.12 0.03"
  "tap|synth 0.01 sine 1500")
find_program(SOX_PROGRAM sox REQUIRED)
set(sound_files "")
foreach(recipe IN LISTS sound_recipes)
  string(REPLACE "|" ";" parts "${recipe}")
  list(GET parts 0 name)
  list(GET parts 1 effects)
  separate_arguments(effects UNIX_COMMAND "${effects}")
  set(file ${KORVANE_TEST_SOUND_DIR}/korvane_sound_${name}.wav)
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_TEST_SOUND_DIR}
    COMMAND ${SOX_PROGRAM} -n -r 48000 -c 2 -b 16 ${file} ${effects} vol 0.5
    COMMENT "Making the test sound ${name}" VERBATIM)
  list(APPEND sound_files ${file})
endforeach()
add_custom_target(korvane_test_sounds ALL DEPENDS ${sound_files})
install(FILES ${sound_files} DESTINATION share/korvane/prod/sounds)
