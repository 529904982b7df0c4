/* Read before each of musl's maths sources compiled into tovra_portable_maths (see
   cmake/TovraPortableMaths.cmake). Those sources are written for musl's own headers; here they
   meet this system's C library's. */

/* glibc's <math.h> also declares __sin, __cos and __tan (and their long double forms) as other
   names of sin, cos and tan; musl's kernels of those names take other arguments. Its header is
   read first, under the real names, and musl's kernels are then known by names of their own.
   Emscripten's <math.h> (musl's) declares none of them, so there the renaming changes nothing. */
#include <math.h>
#define __sin tovra_musl_kernel_sin
#define __cos tovra_musl_kernel_cos
#define __tan tovra_musl_kernel_tan
#define __sinl tovra_musl_kernel_sinl
#define __cosl tovra_musl_kernel_cosl
#define __tanl tovra_musl_kernel_tanl

/* The two attribute macros musl's build takes from its internal features.h, which wraps musl's
   public headers and so cannot be used here. */
#define hidden __attribute__((__visibility__("hidden")))
#define weak_alias(old, new) extern __typeof(old) new __attribute__((__weak__, __alias__(#old)))
