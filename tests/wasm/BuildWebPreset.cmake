# Brings the web preset's build up to date: setup (a no-op when the machine has everything),
# configure, build. Run by CTest as the fixture of the WebAssembly checks.
function(run_step)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " shown "${ARGN}")
    message(FATAL_ERROR "the web build failed at: ${shown}")
  endif()
endfunction()

run_step(bash scripts/setup.sh)
run_step(${CMAKE_COMMAND} --preset web)
run_step(${CMAKE_COMMAND} --build --preset web)
