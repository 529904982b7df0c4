# Debian source packages the build compiles itself, unpacked by scripts/setup.sh into
# build/sources/<name> (see there). A configure that finds one missing runs the setup once, as
# `make build` would have, so that a plain `cmake --preset ...` on a fresh checkout works too.
set(TOVRA_SOURCE_PACKAGES ${PROJECT_SOURCE_DIR}/build/sources
    CACHE PATH "Where scripts/setup.sh unpacks Debian source packages")

# tovra_source_package(<name> <file inside the tree> <variable>): sets <variable> to the
# unpacked tree of source package <name>, which must hold <file>.
function(tovra_source_package name probe variable)
  set(tree ${TOVRA_SOURCE_PACKAGES}/${name})
  if(NOT EXISTS ${tree}/${probe})
    message(STATUS "The source of ${name} is not in ${tree}: running scripts/setup.sh")
    execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/setup.sh
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT EXISTS ${tree}/${probe})
      message(FATAL_ERROR "The source of ${name} is not in ${tree} (${probe} is missing) and "
                          "scripts/setup.sh could not fetch it")
    endif()
  endif()
  set(${variable} ${tree} PARENT_SCOPE)
endfunction()
