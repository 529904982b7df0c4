# The WebAssembly build's dependencies, for emscripten's toolchain, which searches only its own
# sysroot. The header-only libraries of this machine (GLM, nlohmann/json, fmt, CLI11) are offered
# through a build-local folder that links to just their header folders: the host's include root
# itself on the path would bring the host C library's headers with it. Bullet is compiled for
# WebAssembly as part of this build, from Debian's source package of the version the native build
# links (scripts/setup.sh unpacks it into build/sources).

set(TOVRA_HOST_INCLUDE_DIR /usr/include CACHE PATH "Where this machine's header-only libraries live")

# ---- header-only libraries ----------------------------------------------------------------
set(host_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(folder glm nlohmann fmt CLI)
  if(NOT IS_DIRECTORY ${TOVRA_HOST_INCLUDE_DIR}/${folder})
    message(FATAL_ERROR "${TOVRA_HOST_INCLUDE_DIR}/${folder} is missing: run scripts/setup.sh")
  endif()
  file(REMOVE ${host_headers}/${folder})
  file(CREATE_LINK ${TOVRA_HOST_INCLUDE_DIR}/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()

foreach(target glm::glm nlohmann_json::nlohmann_json fmt::fmt CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE ${host_headers})
endforeach()
# fmt's compiled part comes in through its header.
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)

# tinygltf (replay.glb, the avatar importer) is one header whose implementation is compiled
# here, without its image loaders: replay.glb holds no images and the importer decodes none.
if(NOT EXISTS ${TOVRA_HOST_INCLUDE_DIR}/tiny_gltf.h)
  message(FATAL_ERROR "${TOVRA_HOST_INCLUDE_DIR}/tiny_gltf.h is missing: run scripts/setup.sh")
endif()
file(REMOVE ${host_headers}/tiny_gltf.h)
file(CREATE_LINK ${TOVRA_HOST_INCLUDE_DIR}/tiny_gltf.h ${host_headers}/tiny_gltf.h SYMBOLIC)
add_library(tovra_tinygltf STATIC ${PROJECT_SOURCE_DIR}/cmake/web/tiny_gltf.cpp)
target_include_directories(tovra_tinygltf PUBLIC ${host_headers})
target_compile_definitions(tovra_tinygltf PUBLIC TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE
                                                 TINYGLTF_NO_EXTERNAL_IMAGE)
# Its own code is not held to this project's warnings.
target_compile_options(tovra_tinygltf PRIVATE -w)
# Under the name the native build finds, as an imported target (as Bullet's), so that the
# installed package of the animation layer, which links it, names it rather than this library.
add_library(TinyGLTF::TinyGLTF INTERFACE IMPORTED)
target_link_libraries(TinyGLTF::TinyGLTF INTERFACE tovra_tinygltf)

# ---- Bullet -----------------------------------------------------------------------------------
include(${CMAKE_CURRENT_LIST_DIR}/TovraSourcePackages.cmake)
tovra_source_package(bullet src/btBulletDynamicsCommon.h bullet_source)
set(bullet_build ${PROJECT_BINARY_DIR}/bullet)
set(bullet_libraries BulletDynamics BulletCollision LinearMath)
set(bullet_archives)
foreach(library IN LISTS bullet_libraries)
  list(APPEND bullet_archives ${bullet_build}/src/${library}/lib${library}.a)
endforeach()

include(ExternalProject)
# Only the three libraries the physics layer links are built: no extras, demos or tests.
ExternalProject_Add(
  bullet_wasm
  SOURCE_DIR ${bullet_source}
  BINARY_DIR ${bullet_build}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
             -DCMAKE_BUILD_TYPE=Release
             -DUSE_DOUBLE_PRECISION=OFF
             -DBUILD_SHARED_LIBS=OFF
             -DBUILD_EXTRAS=OFF
             -DBUILD_BULLET2_DEMOS=OFF
             -DBUILD_OPENGL3_DEMOS=OFF
             -DBUILD_CPU_DEMOS=OFF
             -DBUILD_UNIT_TESTS=OFF
             -DBUILD_PYBULLET=OFF
             -DBUILD_ENET=OFF
             -DBUILD_CLSOCKET=OFF
             -DINSTALL_LIBS=OFF
             -Wno-dev
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${bullet_libraries}
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${bullet_archives}
  LOG_CONFIGURE ON
  LOG_BUILD ON
  LOG_OUTPUT_ON_FAILURE ON)

# The same target name the native build gets from pkg-config.
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${bullet_source}/src)
foreach(library archive IN ZIP_LISTS bullet_libraries bullet_archives)
  add_library(bullet_${library} STATIC IMPORTED)
  set_target_properties(bullet_${library} PROPERTIES IMPORTED_LOCATION ${archive})
  add_dependencies(bullet_${library} bullet_wasm)
  target_link_libraries(PkgConfig::BULLET INTERFACE bullet_${library})
endforeach()

# ---- the toolchain ----------------------------------------------------------------------------
# Scene files, recordings and command lines report their errors by exception.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# emcc's optimiser runs on Node with Debian's acorn, which lives outside Node's own module path.
find_path(TOVRA_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TOVRA_NODE_MODULES})

# CMake knows no whole-archive linking for emscripten; its linker takes the GNU options.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>"
                                               "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Emscripten's libc++ may lack <coroutine>; the engine's routines then use our own.
include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_include_file_cxx(coroutine TOVRA_HAS_COROUTINE_HEADER)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT TOVRA_HAS_COROUTINE_HEADER)
  include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)
endif()
