# `make package`: Debian packages of what `cmake --install` puts in place, built by CPack.
#   libtovra-dev  the static libraries, headers, CMake package and pkg-config file
#   tovra-sim     the simulator
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovra)
set(CPACK_PACKAGE_VENDOR "Tovra developers")
set(CPACK_PACKAGE_CONTACT "Tovra developers <maintainers@users.noreply.c-seed-ac7833e4.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL development simulator)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtovra-dev)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "Tovra's static libraries and headers, with a CMake package (find_package(Tovra)) and a pkg-config file")
# The headers need GLM, fmt and nlohmann/json; linking the static libraries needs fmt, Bullet
# and tinygltf (private to the physics and animation layers).
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libglm-dev, libfmt-dev, nlohmann-json3-dev, libbullet-dev (>= 3.24), libtinygltf-dev, pkg-config")

set(CPACK_DEBIAN_SIMULATOR_PACKAGE_NAME tovra-sim)
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SECTION games)
set(CPACK_COMPONENT_SIMULATOR_DESCRIPTION
    "tovra-sim replays recorded headset and controller input against a scene, headless")
# The shared libraries the simulator runs on are read off the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SHLIBDEPS ON)

include(CPack)
