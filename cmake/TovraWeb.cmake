# The browser side (web/): its npm packages, pages bundled by esbuild into single HTML files,
# and the browser tests (web/CMakeLists.txt). Pages are built with
#   tovra_web_page(OUTPUT file.html ENTRY web/src/.../main.js TEMPLATE web/src/.../page.html)
# and a target that uses one adds `add_dependencies(<target> tovra_web_packages)`.
find_program(TOVRA_NODE node)
if(NOT TOVRA_NODE)
  message(FATAL_ERROR "Node.js is needed for the web pages: run scripts/setup.sh "
                      "(or configure with -DTOVRA_WEB=OFF)")
endif()
set(TOVRA_WEB_DIR ${PROJECT_SOURCE_DIR}/web)

# npm ci when web/node_modules does not hold what the lock pins; a no-op otherwise.
add_custom_target(tovra_web_packages ALL
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/install-web-packages.sh
  VERBATIM)

file(GLOB_RECURSE TOVRA_WEB_SOURCES CONFIGURE_DEPENDS
  ${TOVRA_WEB_DIR}/src/*.js ${TOVRA_WEB_DIR}/src/*.css ${TOVRA_WEB_DIR}/src/*.html)

function(tovra_web_page)
  cmake_parse_arguments(PAGE "" "OUTPUT;ENTRY;TEMPLATE" "" ${ARGN})
  get_filename_component(name ${PAGE_OUTPUT} NAME)
  add_custom_command(
    OUTPUT ${PAGE_OUTPUT}
    COMMAND ${TOVRA_NODE} ${TOVRA_WEB_DIR}/tools/build-page.mjs ${PAGE_ENTRY} ${PAGE_TEMPLATE}
            ${PAGE_OUTPUT}
    DEPENDS ${TOVRA_WEB_SOURCES} ${PAGE_ENTRY} ${PAGE_TEMPLATE}
            ${TOVRA_WEB_DIR}/tools/build-page.mjs ${TOVRA_WEB_DIR}/package-lock.json
    COMMENT "Bundling ${name}"
    VERBATIM)
endfunction()
