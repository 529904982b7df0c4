# Installing Tovra as a library: static libraries, their headers under include/tovra/, an
# exported CMake package (find_package(Tovra)) with targets Tovra::<name>, and a pkg-config
# file. Each library's CMakeLists calls tovra_install_library for itself.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TOVRA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tovra)

# tovra_install_library(<target> <export name> <header folder> <destination under include/tovra>
#                       [PRIVATE_HEADERS <file name>...])
# The headers directly in <header folder> go to include/tovra/<destination>; the ones named as
# private (they include a private dependency's headers) stay out of the package. In the build
# the target is also known as Tovra::<export name>, as users see it.
function(tovra_install_library target export_name header_folder destination)
  cmake_parse_arguments(PARSE_ARGV 4 option "" "" "PRIVATE_HEADERS")
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  add_library(Tovra::${export_name} ALIAS ${target})
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  install(TARGETS ${target} EXPORT TovraTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  file(GLOB headers ${header_folder}/*.h)
  foreach(header IN LISTS option_PRIVATE_HEADERS)
    list(REMOVE_ITEM headers ${header_folder}/${header})
  endforeach()
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tovra/${destination}
          COMPONENT development)
  set_property(GLOBAL APPEND PROPERTY TOVRA_INSTALLED_LIBRARIES ${target})
endfunction()

# After every library: the package files. TovraConfig.cmake finds the public dependencies
# (and, for linking the static physics library, Bullet through pkg-config) and loads the
# exported targets; tovra.pc serves builds without CMake.
function(tovra_install_package)
  install(EXPORT TovraTargets NAMESPACE Tovra:: DESTINATION ${TOVRA_INSTALL_CMAKEDIR}
          COMPONENT development)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TovraConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/package/TovraConfig.cmake
                                INSTALL_DESTINATION ${TOVRA_INSTALL_CMAKEDIR})
  # 0.x releases may change anything between minor versions: a request for 0.2 takes 0.2.*.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/TovraConfigVersion.cmake
                                   COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/TovraConfig.cmake
                ${PROJECT_BINARY_DIR}/package/TovraConfigVersion.cmake
          DESTINATION ${TOVRA_INSTALL_CMAKEDIR} COMPONENT development)

  # A static library must come before the ones it uses on a link line: the libraries were
  # made from the bottom layer up, so the pkg-config file lists them the other way round.
  get_property(libraries GLOBAL PROPERTY TOVRA_INSTALLED_LIBRARIES)
  list(REVERSE libraries)
  set(TOVRA_PKGCONFIG_LIBS "")
  foreach(library IN LISTS libraries)
    string(APPEND TOVRA_PKGCONFIG_LIBS " -l${library}")
  endforeach()
  # Private dependencies (Bullet) give only their link flags, never their include folders.
  get_property(private_libraries GLOBAL PROPERTY TOVRA_PRIVATE_LINK_FLAGS)
  list(JOIN private_libraries " " TOVRA_PKGCONFIG_PRIVATE_LIBS)
  file(RELATIVE_PATH TOVRA_PKGCONFIG_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" TOVRA_PKGCONFIG_TO_PREFIX "${TOVRA_PKGCONFIG_TO_PREFIX}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/tovra.pc.in ${PROJECT_BINARY_DIR}/package/tovra.pc
                 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/tovra.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
endfunction()
