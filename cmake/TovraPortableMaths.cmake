# The transcendental functions of the C library (sin, cos, atan2, pow, ...) from one portable
# source in every build: musl's C implementations, compiled here from Debian's musl source package
# (scripts/setup.sh unpacks it into build/sources). The C libraries differ in these functions'
# last bits (glibc even picks a different variant per processor), and the physics loop feeds
# every last bit back into the next frame, so the native and the WebAssembly builds would part
# after a few thousand frames. Linked whole into every program, these definitions take the place
# of the C library's for the whole program: our code, GLM's inline maths and Bullet's alike.
# Exact functions (sqrt, floor, fmod, round, ...) give the same result in any C library and stay
# the C library's.
# Why musl: its maths is plain portable C with no assembly or processor dispatch, so the same
# source gives the same bits under g++ and emscripten; emscripten's own C library is built from
# it, so the WebAssembly build already behaved this way; and Debian ships it as a source package,
# so it comes from the archive like every other dependency, at a known version.

enable_language(C)

include(${CMAKE_CURRENT_LIST_DIR}/TovraSourcePackages.cmake)
tovra_source_package(musl src/internal/libm.h musl_source)

set(portable_functions
    # single precision
    sinf cosf tanf sincosf asinf acosf atanf atan2f expf exp2f logf log2f log10f powf hypotf
    # double precision
    sin cos tan sincos asin acos atan atan2 exp exp2 log log2 log10 pow hypot)
set(portable_helpers
    __sindf __cosdf __tandf __rem_pio2f __sin __cos __tan __rem_pio2 __rem_pio2_large
    exp_data exp2f_data log_data logf_data log2_data log2f_data pow_data powf_data
    __math_oflow __math_uflow __math_xflow __math_divzero __math_invalid
    __math_oflowf __math_uflowf __math_xflowf __math_divzerof __math_invalidf)
set(portable_sources)
foreach(name IN LISTS portable_functions portable_helpers)
  list(APPEND portable_sources ${musl_source}/src/math/${name}.c)
endforeach()

add_library(tovra_portable_maths STATIC ${portable_sources})
# musl's internal header, and its generic (empty) architecture header, for quoted includes only:
# the system's own headers stay the C library's.
target_compile_options(
  tovra_portable_maths
  PRIVATE "SHELL:-iquote ${musl_source}/src/internal" "SHELL:-iquote ${musl_source}/arch/generic"
          "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/portable-maths/musl-prelude.h"
          # As musl builds itself: no library calls replaced by the compiler's own, rounding
          # left to run time; and no fused multiply-add, which would change results.
          -fno-builtin -frounding-math -ffp-contract=off -D_XOPEN_SOURCE=700
          # Not our code: its warnings are not ours to fix, and sanitizers watch ours.
          -w -fno-sanitize=all)
set_target_properties(tovra_portable_maths PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
