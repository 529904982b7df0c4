# Every layer is always built, so no source may compile a part of itself only when a layer is
# there: such a guard, once its switch is gone, quietly turns its code (or a whole test file)
# into nothing. Fails naming each file and line that tests a TOVRA_..._AVAILABLE switch.
#
# Input (with -D, run with cmake -P):
#   TOVRA_CHECK_SOURCE_ROOTS  the folders to search, separated by "|"
#   TOVRA_CHECK_EXCLUDE       optional: a folder left out (the check's own example of a fault)

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

string(REPLACE "|" ";" roots "${TOVRA_CHECK_SOURCE_ROOTS}")
set(faults "")
foreach(root IN LISTS roots)
  file(GLOB_RECURSE sources ${root}/*.h ${root}/*.cpp)
  foreach(source IN LISTS sources)
    if(DEFINED TOVRA_CHECK_EXCLUDE AND source MATCHES "^${TOVRA_CHECK_EXCLUDE}/")
      continue()
    endif()
    file(STRINGS ${source} lines REGEX "TOVRA_[A-Z_]+_AVAILABLE")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      string(APPEND faults "\n  ${source}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "Sources test a layer switch; every layer is always built:${faults}")
endif()

cmake_policy(POP)
