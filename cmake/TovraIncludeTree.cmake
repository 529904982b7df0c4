# The libraries' headers are included as "tovra/..." both here and once installed: the
# platform layers as "tovra/platform/<layer>/..." and the system as "tovra/<folder>/...".
# The source tree keeps platform/ and tovra/ side by side, so the build gets an include root
# of its own that holds only tovra/, made of links into the sources. Nothing else of the
# source root (sim/, tests/, scenes/) is visible through it.
set(TOVRA_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${TOVRA_INCLUDE_ROOT}/tovra)

function(tovra_link_into_include_tree source name)
  set(link ${TOVRA_INCLUDE_ROOT}/tovra/${name})
  file(REMOVE ${link})
  file(CREATE_LINK ${source} ${link} SYMBOLIC)
endfunction()

tovra_link_into_include_tree(${PROJECT_SOURCE_DIR}/platform platform)
file(GLOB tovra_system_entries RELATIVE ${PROJECT_SOURCE_DIR}/tovra ${PROJECT_SOURCE_DIR}/tovra/*)
foreach(entry IN LISTS tovra_system_entries)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/tovra/${entry} OR entry MATCHES "\\.h$")
    tovra_link_into_include_tree(${PROJECT_SOURCE_DIR}/tovra/${entry} ${entry})
  endif()
endforeach()
