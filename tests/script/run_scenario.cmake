# Runs one scenario through the scripted driver and compares all that the driver reports, its
# standard output, its standard error and its exit status, with the scenario's expected
# transcript. Variables: DRIVER, SCRIPT, EXPECTED, and ACTUAL, where the transcript is left for
# inspection.
foreach(required DRIVER SCRIPT EXPECTED ACTUAL)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_scenario.cmake needs -D${required}=...")
  endif()
endforeach()

execute_process(
  COMMAND "${DRIVER}" "${SCRIPT}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
file(WRITE "${ACTUAL}" "${out}== stderr\n${err}== exit ${status}\n")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E compare_files "${ACTUAL}" "${EXPECTED}"
  RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${SCRIPT}: the driver's transcript ${ACTUAL} differs from ${EXPECTED}")
endif()
