# Plays one demo with two builds of the game and fails unless both print the same log. The two
# builds allocate differently (the sanitizers pad and shuffle the heap), so a run whose course
# depends on addresses, for one an order of events taken from pointers, shows up as a difference.
# The last line, the demo's pace in seconds of play a wall-clock second, is left out: it measures
# the machine, not the game.
#
# cmake -DGAME_A=... -DGAME_B=... -DMODE=N -DSEED=N -DSECONDS=S -DWORK_DIR=... -P same-demo-log.cmake

foreach(var GAME_A GAME_B MODE SEED SECONDS WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "same-demo-log: ${var} is not set")
  endif()
endforeach()
foreach(game IN ITEMS "${GAME_A}" "${GAME_B}")
  if(NOT EXISTS "${game}")
    message(FATAL_ERROR "same-demo-log: ${game} does not exist; build it first (make build builds the release game)")
  endif()
endforeach()

# Each run starts from an empty data directory, as a first start of the game does.
function(play game label out err)
  set(data "${WORK_DIR}/${label}")
  file(REMOVE_RECURSE "${data}")
  execute_process(
    COMMAND "${game}" --headless --demo --demo-mode ${MODE} --seed ${SEED} --demo-seconds ${SECONDS} --data-dir "${data}"
    OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "same-demo-log: ${game} exited with ${status}\n${stderr}")
  endif()
  string(REGEX REPLACE "[^\n]* s of play a second\n?" "" stdout "${stdout}")
  set(${out} "${stdout}" PARENT_SCOPE)
  set(${err} "${stderr}" PARENT_SCOPE)
endfunction()

play("${GAME_A}" a out_a err_a)
play("${GAME_B}" b out_b err_b)
if(NOT out_a STREQUAL out_b OR NOT err_a STREQUAL err_b)
  file(WRITE "${WORK_DIR}/a.log" "${out_a}--- log ---\n${err_a}")
  file(WRITE "${WORK_DIR}/b.log" "${out_b}--- log ---\n${err_b}")
  message(FATAL_ERROR "same-demo-log: mode ${MODE}, seed ${SEED}: the two builds played differently\n"
                      "  ${GAME_A}\n  ${GAME_B}\n"
                      "compare ${WORK_DIR}/a.log with ${WORK_DIR}/b.log")
endif()
string(REGEX MATCHALL "\n" lines "${out_a}")
list(LENGTH lines count)
message(STATUS "same-demo-log: mode ${MODE}, seed ${SEED}: the same ${count} lines")
